#pragma once
// Draws the world's render data with OpenGL 3.3: each enabled camera in depth order (clear to the
// sky colour, with GlSky's stars when the skybox asks for them, or keep; then its meshes
// (GlMeshPass), then lines, trails and particles as camera-facing geometry, then the world-space canvases it looks at), the overlay canvases after
// every camera, and the screen quads of the post-render handlers (fades) last. UI pictures (an
// Image's sprite, a RawImage's texture) are drawn in their place among the UI by switching the
// streamed geometry's texture from the glyph atlas to theirs for their quads. Buffers are kept
// between frames, so a steady frame allocates nothing. Frames are drawn off screen first so the
// last one can be saved.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/desktop/EyeSpace.h"
#include "platform/desktop/FlatVertex.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/RichText.h"

namespace plat {

class Camera;
class GlFont;
class GlTextureCache;
class GlMeshPass;
class GlSky;
class GlText;
class Canvas;
class DesktopWindow;
class Graphic;
class ProgressBar;
class RectTransform;
class ListView;
class ListBox;
class Slider;
class Table;
class Transform;

class GlRenderer : public RenderBackend {
public:
    explicit GlRenderer(std::shared_ptr<DesktopWindow> window);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False with why when the shaders did not build.
    bool ok(std::string& why) const;
    void Render(const RenderSystem& frame) override;
    void Finish(const RenderSystem& frame) override;
    bool FrameSize(int& width, int& height) const override;
    bool SaveFrame(const std::string& path, std::string& why) const override { return SaveScreenshot(path, why); }
    bool SaveScreenshot(const std::string& path, std::string& why) const;

    // Last frame's figures, for benchmarks and tests.
    int drawCalls() const { return drawCalls_; }
    int meshInstances() const { return meshInstances_; }
    int framesDrawn() const { return framesDrawn_; }

private:
    void ResizeTarget(int w, int h);
    void DrawCamera(const RenderSystem& frame, Camera& cam, int w, int h);
    void CollectCanvas(Canvas& canvas);
    void CollectGraphics(Transform& t);
    void AddQuad(const Graphic& g, std::vector<FlatVertex>& out);
    void AddText(const Graphic& g, std::vector<FlatVertex>& out);
    void AddTable(const Table& table, std::vector<FlatVertex>& out);
    void AddBar(const ProgressBar& bar, std::vector<FlatVertex>& out);
    void AddListView(const ListView& list, std::vector<FlatVertex>& out);
    void AddListBox(const ListBox& list, std::vector<FlatVertex>& out);
    template <class List, class Label>
    void AddListRows(const List& list, Label label, std::vector<FlatVertex>& out);
    void AddSlider(const Slider& slider, std::vector<FlatVertex>& out);
    // How many screen pixels one unit of this rectangle's space covers, where its centre is.
    float PixelsPerUnit(const RectTransform& rt, const Matrix4x4& toDrawn) const;
    // From a graphic's local space to what is drawn: the overlay's pixels, or the eye's space.
    Matrix4x4 ToDrawn(const Transform& t) const;
    void FlushFlat(const Matrix4x4& viewProj, bool depthTest);
    // The GL texture of a UI picture by resource path; 0 for none or one that does not load.
    unsigned UiTexture(std::string_view path);
    // From vertex `start` of `out` on, the quads sample `texture` (0: the glyph atlas).
    struct TextureRun {
        size_t start;
        unsigned texture;
    };
    std::vector<TextureRun>& RunsOf(const std::vector<FlatVertex>& out) { return &out == &over_ ? overRuns_ : flatRuns_; }
    // Draws what the canvases put aside as drawn over everything (their UI depth test off).
    void FlushOver(const Matrix4x4& viewProj);

    std::shared_ptr<DesktopWindow> window_;
    std::string error_;
    std::unique_ptr<GlMeshPass> meshes_;
    unsigned flatProgram_ = 0;
    int flatViewProj_ = -1, flatAtlas_ = -1;
    std::unique_ptr<GlFont> font_;
    std::unique_ptr<GlText> text_;
    std::unique_ptr<GlSky> sky_;
    unsigned flatVao_ = 0, flatVbo_ = 0;
    size_t flatCapacity_ = 0;
    unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    int targetW_ = 0, targetH_ = 0;

    std::vector<FlatVertex> flat_;
    std::vector<FlatVertex> over_;
    std::vector<TextureRun> flatRuns_, overRuns_;  // empty: all of it from the atlas
    std::unique_ptr<GlTextureCache> uiTextures_;
    std::map<std::string, unsigned, std::less<>> uiTextureByPath_;
    std::vector<Camera*> cameras_;
    std::vector<Canvas*> overlays_;
    std::vector<std::pair<float, Canvas*>> worldCanvases_;  // this camera's, by distance
    std::vector<Graphic*> graphics_;
    const std::vector<RichRun> noRuns_;  // a table's cells are plain text
    bool collectingOverlay_ = false;
    const Transform* overlayRoot_ = nullptr;              // the canvas being collected
    Matrix4x4 overlayPose_ = Matrix4x4::identity();  // an overlay's, from its units to pixels
    Camera* textCamera_ = nullptr;  // the camera whose world-space canvases are being collected
    // The camera being drawn: its eye-relative space and the view-projection from it.
    EyeSpace eye_;
    Matrix4x4 eyeViewProj_ = Matrix4x4::identity();
    int drawCalls_ = 0;
    int meshInstances_ = 0;
    int framesDrawn_ = 0;
};

}  // namespace plat
