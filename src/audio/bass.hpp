// Our sound layer, offering the operations of the BASS 2.3 audio library that
// the program uses, with the same numbering, flags and error codes.
//
// Devices are counted from 1: "default" ALSA output first, then one per sound
// card; a machine without a sound card offers one silent clock device instead.
// A stream is a whole Ogg Vorbis track decoded at creation into 16-bit stereo
// PCM at 44100 Hz; byte positions count 4 bytes a frame.
#pragma once
#include <cstdint>
#include <string>

namespace audio {

using DWORD = uint32_t;
using QWORD = uint64_t;
using BOOL = int32_t;
using HSTREAM = uint32_t;

constexpr DWORD BASSVERSION_WORD = 0x02030000;  // high 16 bits: 2.3

// Configuration options.
constexpr DWORD BASS_CONFIG_BUFFER = 0;        // playback buffer length, ms
constexpr DWORD BASS_CONFIG_UPDATEPERIOD = 1;  // update period, ms

// Stream flags.
constexpr DWORD BASS_SAMPLE_LOOP = 4;

// Error codes.
constexpr int BASS_OK = 0;
constexpr int BASS_ERROR_MEM = 1;
constexpr int BASS_ERROR_FILEOPEN = 2;
constexpr int BASS_ERROR_DRIVER = 3;
constexpr int BASS_ERROR_HANDLE = 5;
constexpr int BASS_ERROR_FORMAT = 6;
constexpr int BASS_ERROR_POSITION = 7;
constexpr int BASS_ERROR_INIT = 8;
constexpr int BASS_ERROR_ALREADY = 14;
constexpr int BASS_ERROR_ILLPARAM = 20;
constexpr int BASS_ERROR_DEVICE = 23;
constexpr int BASS_ERROR_NOPLAY = 24;
constexpr int BASS_ERROR_FILEFORM = 41;
constexpr int BASS_ERROR_UNKNOWN = -1;

DWORD BASS_GetVersion();
// Description of device `device` (1, 2, ...), or null when there is none.
const char* BASS_GetDeviceDescription(DWORD device);
BOOL BASS_SetDevice(DWORD device);
BOOL BASS_Init(int32_t device, DWORD freq, DWORD flags, void* win, const void* clsid);
BOOL BASS_Free();
BOOL BASS_Start();
BOOL BASS_Stop();
BOOL BASS_Pause();
DWORD BASS_GetConfig(DWORD option);
BOOL BASS_SetConfig(DWORD option, DWORD value);
// mem = 0: `file` is a NUL-terminated path; mem = 1: `file` points at `length`
// bytes of an Ogg file in memory (length 0 is refused: the size is unknown).
HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags);
BOOL BASS_StreamFree(HSTREAM handle);
double BASS_ChannelBytes2Seconds(DWORD handle, QWORD bytes);
QWORD BASS_ChannelGetLength(DWORD handle);
BOOL BASS_ChannelSetPosition(DWORD handle, QWORD bytes);
QWORD BASS_ChannelGetPosition(DWORD handle);  // as heard; (QWORD)-1 on error
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);
BOOL BASS_ChannelPause(DWORD handle);
int BASS_ErrorGetCode();

// Why the last BASS_StreamCreateFile of this thread failed, in words ("cannot
// open: No such file or directory", "not an Ogg Vorbis stream", ...); empty after
// a success or when the call gave no reason.
const std::string& streamErrorText();

// The layer's exported entry points by name, as a loader resolves them.
struct Entry {
  const char* name;
  void* address;
};
// The table of every entry point above; ends with {nullptr, nullptr}.
const Entry* entryTable();

}  // namespace audio
