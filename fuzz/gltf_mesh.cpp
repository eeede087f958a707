// glTF meshes: any text is refused or gives triangles whose indices lie inside the vertices. A
// buffer file named by the text reads as the input bytes themselves.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/render/GltfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto mesh = plat::GltfReader::Read(
        "fuzz", text, [&text](std::string_view) -> std::optional<std::string> { return text; }, why);
    if (!mesh) return 0;
    if (mesh->indices().empty() || mesh->indices().size() % 3 != 0) __builtin_trap();
    for (std::uint32_t i : mesh->indices()) {
        if (i >= mesh->vertices().size()) __builtin_trap();
    }
    return 0;
}
