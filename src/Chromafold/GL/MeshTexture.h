#pragma once

#include <cstdint>
#include <memory>

// Pixel formats of the renderer's textures. The numbers name the formats in pipeline cache keys.
enum class MeshPixelFormat : int {
    rgba8Unorm = 70,   // 4 bytes a pixel: the 8-bit pictures handed out
    rgba16Unorm = 110, // 8 bytes a pixel: every surface and effect pass renders into this
};

// A 2D texture of the renderer's context, without mipmaps. Textures are shared by reference; the
// last owner to let go deletes the GL texture on the GL thread (see GLMeshRenderer).
struct MeshTexture {
    unsigned int name = 0; // the GL texture name; 0 for textures made by tests without GL
    int width = 0;
    int height = 0;
    MeshPixelFormat format = MeshPixelFormat::rgba16Unorm;

    std::int64_t bytes() const {
        return std::int64_t(width) * height * (format == MeshPixelFormat::rgba16Unorm ? 8 : 4);
    }
};

using MeshTextureRef = std::shared_ptr<MeshTexture>;
