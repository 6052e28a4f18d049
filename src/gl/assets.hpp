// The demo's asset lists, written once: the program loads them, the tests check
// them and the picture generator's build reads the picture names from this file
// (tools/genpics/CMakeLists.txt takes every quoted name between the BEGIN and END marks).
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace gl {

// The 25 pictures of Data/ in loading order (the texture list).
// BEGIN pictures
inline constexpr std::array<std::string_view, 25> textureList = {
    "filmfx02.png",    "vonalak.png",     "bumptextura01.png", "bumptextura02.png", "maintitle01.jpg",
    "maintitle02.jpg", "endtitle.jpg",    "gombhatter.png",    "hatter04.png",      "hatter15.png",
    "hatter24.png",    "hatterfin01.png", "hatterfin02.png",   "hatterfin05.png",   "hatterfin06.png",
    "hatterfin07.png", "hatterfin08.png", "hatterfin09.png",   "hatterfin10.png",   "hatterfin11.png",
    "hatterfin12.png", "hatterfin13.png", "hatterfin13c.png",  "hatterfin14.png",   "parallax_2048legjobb2.jpg"};

// The six faces of the "kavics" cube map, read by loadCubeMap "kavics" "png".
inline constexpr std::array<std::string_view, 6> cubeMapFaces = {"kavics0.png", "kavics1.png", "kavics2.png",
                                                                 "kavics3.png", "kavics4.png", "kavics5.png"};
// END pictures

// The 13 shader programs: each linked from the vertex and fragment shader of its own name.
inline constexpr std::array<std::string_view, 13> programList = {
    "refraction",       "parallax",    "flatshading", "refmap",  "buborek",      "buborek_metal", "buborek_lyuk",
    "buborek_metal_lyuk", "flatshading_lyuk", "refmap_lyuk", "firstpass", "noiz256", "buborek_pass1"};

// The lists as strings, for the loaders.
template <std::size_t N>
std::vector<std::string> asStrings(const std::array<std::string_view, N>& list) {
  return {list.begin(), list.end()};
}
inline std::vector<std::string> textureNames() { return asStrings(textureList); }
inline std::vector<std::string> programNames() { return asStrings(programList); }

}  // namespace gl
