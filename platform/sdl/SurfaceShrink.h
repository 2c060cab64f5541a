#pragma once
// Shrinking a picture once, well, instead of sampling a large one every frame: each output
// pixel is the average of the source pixels under it, weighted by how much of each it covers
// (a box filter), so thin lines and fine detail survive any ratio without aliasing, where the
// GPU's linear filter reads only the four texels nearest each pixel and skips the rest.
struct SDL_Surface;

namespace ecto {

// A new ARGB8888 surface of width x height (each at most the source's) from an ARGB8888
// source; nullptr when out of memory or the sizes make no sense. The caller frees it.
SDL_Surface* ShrinkSurface(const SDL_Surface* source, int width, int height);

}  // namespace ecto
