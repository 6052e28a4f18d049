// Fixed-format fillers: pack a list of (primitive mode, vertices) pairs into a new
// vertex array of one format fixed when the program is built.
//
// Layout: modes in ascending GL order, one block each; inside a mode the pairs come
// in reverse input order (the last pair of a mode is stored first), each pair's own
// vertices in their order. Every pair becomes one range, even an empty one.
#pragma once
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "math/vec.hpp"
#include "mesh/format_text.hpp"
#include "mesh/vtxar.hpp"

namespace mesh {

namespace fill_detail {

template <int C>
struct DimToVec;
template <>
struct DimToVec<1> {
  using type = float;
};
template <>
struct DimToVec<2> {
  using type = Vec2;
};
template <>
struct DimToVec<3> {
  using type = Vec3;
};
template <>
struct DimToVec<4> {
  using type = Vec4;
};

inline void writeComponent(std::byte* p, float v) { std::memcpy(p, &v, sizeof v); }
template <class V>
inline void writeComponent(std::byte* p, const V& v) {
  poke(p, v);
}

template <class F, class Seq>
struct VertexOf;
template <class F, std::size_t... I>
struct VertexOf<F, std::index_sequence<I...>> {
  using type = std::tuple<typename DimToVec<F::counts[I]>::type...>;
  // The writer of one vertex: component i at the vertex start + the offset of attribute i.
  static void write(std::byte* vertex, const type& v) {
    (writeComponent(vertex + F::offsets[I], std::get<I>(v)), ...);
  }
};

}  // namespace fill_detail

template <fmt_detail::FixedText T>
struct Filler {
  using F = FixedFormat<T>;
  using Writer = fill_detail::VertexOf<F, std::make_index_sequence<F::size>>;
  // One value per attribute, in format order: float, Vec2, Vec3 or Vec4 by component count.
  using Vertex = typename Writer::type;
  using Pair = std::pair<GLenum, std::vector<Vertex>>;

  static VtxAr fill(const std::vector<Pair>& pairs) {
    // Pairs of each mode, in reverse input order.
    std::map<GLenum, std::vector<const std::vector<Vertex>*>> byMode;
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) byMode[it->first].push_back(&it->second);

    std::int64_t total = 0;
    for (const auto& p : pairs) total += static_cast<std::int64_t>(p.second.size());

    Buffer buf = newBuffer(total * F::stride);
    ElemMap elems;
    std::int64_t at = 0;  // the next free vertex
    for (const auto& [mode, lists] : byMode) {
      std::vector<Elem>& ranges = elems[mode];
      for (const std::vector<Vertex>* verts : lists) {
        ranges.push_back(Elem{static_cast<int32_t>(at), static_cast<int32_t>(verts->size())});
        for (const Vertex& v : *verts) {
          Writer::write(buf.get() + at * F::stride, v);
          ++at;
        }
      }
    }
    return makeVtxAr(std::move(buf), F::stride, static_cast<int32_t>(total), F::format(), std::move(elems));
  }
};

using FillV3N3 = Filler<"v3n3">;
using FillV3N3T2 = Filler<"v3n3t2@0">;

}  // namespace mesh
