#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GlCallCounter.h"
#include "GlTestContext.h"
#include "SolidTexture.h"
#include "TestLights.h"
#include "decal/DecalSet.h"
#include "geometry/LightList.h"
#include "math/ObjectFrame.h"
#include "render/GlStateCache.h"
#include "render/PolygonBatchKey.h"
#include "texture/Texture.h"

namespace {

// GL writes nothing on an invalid name, so the result is then 0.
GLint GetInt(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// What was last asked of the cache; a state not asked since it was forgotten is not checked.
struct ExpectedState {
    static constexpr int kUnset = -1;
    struct Unit {
        int enabled = kUnset;
        int bound = kUnset;
        int env = kUnset;  // GL_TEXTURE_ENV_MODE
        int combineRgb = kUnset;
    };
    Unit units[CGlStateCache::kUnits];
    // Wrap and minification filter per texture name, as last asked.
    int wrap[8] = {kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset};
    int minFilter[8] = {kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset};
    int blend = kUnset, source = kUnset, destination = kUnset;
    int depthTest = kUnset, depthMask = kUnset, depthFunc = kUnset;
    int framebuffer = kUnset;
    int vertexArray = kUnset, colourArray = kUnset;
    int texCoordArrays[CGlStateCache::kUnits] = {kUnset, kUnset, kUnset};
    int arrayBuffer = kUnset;
};

// Every state the expectation names, read back from GL. The unit GL has selected is put
// back afterwards so that the cache stays right.
void ExpectMatches(const ExpectedState& e, int step)
{
    const GLint selected = GetInt(GL_ACTIVE_TEXTURE);
    for (int u = 0; u < CGlStateCache::kUnits; ++u) {
        glActiveTexture(GL_TEXTURE0 + u);
        const ExpectedState::Unit& unit = e.units[u];
        if (unit.enabled != ExpectedState::kUnset) {
            EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), unit.enabled) << "step " << step << " unit " << u;
        }
        if (unit.bound != ExpectedState::kUnset) {
            EXPECT_EQ(GetInt(GL_TEXTURE_BINDING_2D), unit.bound) << "step " << step << " unit " << u;
            GLint wrap = 0;
            GLint minFilter = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
            if (unit.bound != 0 && e.wrap[unit.bound] != ExpectedState::kUnset) {
                EXPECT_EQ(wrap, e.wrap[unit.bound]) << "step " << step << " unit " << u;
                EXPECT_EQ(minFilter, e.minFilter[unit.bound]) << "step " << step << " unit " << u;
            }
        }
        GLint value = 0;
        if (unit.env != ExpectedState::kUnset) {
            glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
            EXPECT_EQ(value, unit.env) << "step " << step << " unit " << u;
        }
        if (unit.combineRgb != ExpectedState::kUnset) {
            glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB, &value);
            EXPECT_EQ(value, unit.combineRgb) << "step " << step << " unit " << u;
        }
    }
    glActiveTexture(static_cast<GLenum>(selected));
    if (e.blend != ExpectedState::kUnset) {
        EXPECT_EQ(glIsEnabled(GL_BLEND), e.blend) << "step " << step;
    }
    if (e.source != ExpectedState::kUnset) {
        EXPECT_EQ(GetInt(GL_BLEND_SRC), e.source) << "step " << step;
        EXPECT_EQ(GetInt(GL_BLEND_DST), e.destination) << "step " << step;
    }
    if (e.depthTest != ExpectedState::kUnset) {
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), e.depthTest) << "step " << step;
    }
    if (e.depthMask != ExpectedState::kUnset) {
        EXPECT_EQ(GetInt(GL_DEPTH_WRITEMASK), e.depthMask) << "step " << step;
    }
    if (e.depthFunc != ExpectedState::kUnset) {
        EXPECT_EQ(GetInt(GL_DEPTH_FUNC), e.depthFunc) << "step " << step;
    }
    if (e.framebuffer != ExpectedState::kUnset) {
        EXPECT_EQ(GetInt(GL_FRAMEBUFFER_BINDING_EXT), e.framebuffer) << "step " << step;
    }
    if (e.vertexArray != ExpectedState::kUnset) {
        EXPECT_EQ(glIsEnabled(GL_VERTEX_ARRAY), e.vertexArray) << "step " << step;
    }
    if (e.colourArray != ExpectedState::kUnset) {
        EXPECT_EQ(glIsEnabled(GL_COLOR_ARRAY), e.colourArray) << "step " << step;
    }
    const GLint clientUnit = GetInt(GL_CLIENT_ACTIVE_TEXTURE);
    for (int u = 0; u < CGlStateCache::kUnits; ++u)
        if (e.texCoordArrays[u] != ExpectedState::kUnset) {
            glClientActiveTexture(GL_TEXTURE0 + u);
            EXPECT_EQ(glIsEnabled(GL_TEXTURE_COORD_ARRAY), e.texCoordArrays[u]) << "step " << step << " unit " << u;
        }
    glClientActiveTexture(static_cast<GLenum>(clientUnit));
    if (e.arrayBuffer != ExpectedState::kUnset) {
        EXPECT_EQ(GetInt(GL_ARRAY_BUFFER_BINDING), e.arrayBuffer) << "step " << step;
    }
}

// Seeded random requests, uploads behind the cache's back (told with ForgetUnitState and
// ForgetTexture), client arrays and array buffers changed behind it (told with
// ForgetClientArrays) and whole forgets: after every step GL holds what was last asked.
class GlStateCacheSeedTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(GlStateCacheSeedTest, GlAlwaysHoldsWhatWasLastAsked)
{
    CGlTestContext gl(8, 8);
    COpenGLRenderer& renderer = gl.Renderer();
    CGlStateCache& cache = renderer.glState;
    GLuint names[3] = {};
    glGenTextures(3, names);
    for (GLuint name : names)
        ASSERT_LT(name, 8u);
    const GLint wraps[] = {GL_REPEAT, GL_CLAMP, GL_CLAMP_TO_EDGE};
    const GLint filters[] = {GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
    const GLint modes[] = {GL_MODULATE, GL_COMBINE, GL_REPLACE};
    const GLint combines[] = {GL_MODULATE, GL_REPLACE, GL_INTERPOLATE};
    const GLenum factors[] = {GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_COLOR};
    const GLenum functions[] = {GL_LEQUAL, GL_ALWAYS, GL_LESS};
    const GLuint framebuffers[] = {0, renderer.framebuffer};
    GLuint buffers[3] = {};
    renderer.glGenBuffersARB(2, buffers + 1);
    const GLenum clientArrays[] = {GL_VERTEX_ARRAY, GL_COLOR_ARRAY};

    std::mt19937 random(GetParam());
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    ExpectedState e;
    cache.Forget();
    for (int step = 0; step < 3000; ++step) {
        const int unit = pick(CGlStateCache::kUnits);
        switch (pick(15)) {
        case 0:
            cache.SelectUnit(unit);
            break;
        case 1: {
            const bool on = pick(2);
            cache.EnableTexture(unit, on);
            e.units[unit].enabled = on;
            break;
        }
        case 2: {
            const GLuint name = names[pick(3)];
            const GLint wrap = wraps[pick(3)];
            const GLint filter = filters[pick(2)];
            cache.BindTexture(unit, name, wrap, filter);
            e.units[unit].bound = static_cast<int>(name);
            e.wrap[name] = wrap;
            e.minFilter[name] = filter;
            break;
        }
        case 3:
            cache.BindTextureOnly(unit, 0);
            e.units[unit].bound = 0;
            break;
        case 4: {
            const GLint mode = modes[pick(3)];
            cache.TexEnv(unit, GL_TEXTURE_ENV_MODE, mode);
            e.units[unit].env = mode;
            break;
        }
        case 5: {
            const GLint combine = combines[pick(3)];
            cache.TexEnv(unit, GL_COMBINE_RGB, combine);
            e.units[unit].combineRgb = combine;
            break;
        }
        case 6: {
            const bool on = pick(2);
            pick(2) ? cache.EnableBlend(on) : cache.SetBlend(on);
            e.blend = on;
            const GLenum source = factors[pick(5)];
            const GLenum destination = factors[pick(5)];
            cache.BlendFunc(source, destination);
            e.source = static_cast<int>(source);
            e.destination = static_cast<int>(destination);
            break;
        }
        case 7: {
            const bool test = pick(2);
            const bool mask = pick(2);
            const GLenum function = functions[pick(3)];
            cache.EnableDepthTest(test);
            pick(2) ? cache.DepthMask(mask) : cache.SetDepthMask(mask);
            cache.DepthFunc(function);
            e.depthTest = test;
            e.depthMask = mask;
            e.depthFunc = static_cast<int>(function);
            break;
        }
        case 8: {
            const GLuint framebuffer = framebuffers[pick(2)];
            cache.BindFramebuffer(framebuffer);
            e.framebuffer = static_cast<int>(framebuffer);
            break;
        }
        case 9: {
            // An upload: enables, binds and sets the mode on whatever unit GL has selected,
            // and sets the texture's parameters.
            const GLuint name = names[pick(3)];
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, name);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glDisable(GL_TEXTURE_2D);
            cache.ForgetUnitState();
            cache.ForgetTexture(name);
            const int selected = GetInt(GL_ACTIVE_TEXTURE) - GL_TEXTURE0;
            if (selected >= 0 && selected < CGlStateCache::kUnits)
                e.units[selected] = ExpectedState::Unit();
            e.wrap[name] = ExpectedState::kUnset;
            break;
        }
        case 10:
            if (pick(8) == 0) {
                glActiveTexture(GL_TEXTURE0 + unit);
                glEnable(GL_TEXTURE_2D);
                glEnable(GL_BLEND);
                cache.Forget();
                e = ExpectedState();
            }
            break;
        case 11: {
            const bool on = pick(2);
            if (pick(2)) {
                const GLenum array = clientArrays[pick(2)];
                cache.EnableClientArray(array, on);
                (array == GL_VERTEX_ARRAY ? e.vertexArray : e.colourArray) = on;
            } else {
                cache.EnableTexCoordArray(unit, on);
                e.texCoordArrays[unit] = on;
            }
            break;
        }
        case 12: {
            const GLuint buffer = buffers[pick(3)];
            cache.BindArrayBuffer(buffer);
            e.arrayBuffer = static_cast<int>(buffer);
            break;
        }
        case 13: {
            // Arrays and buffers changed by other code, on whatever client unit GL has.
            if (pick(2))
                glEnableClientState(clientArrays[pick(2)]);
            else
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glClientActiveTexture(GL_TEXTURE0 + unit);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            renderer.glBindBufferARB(GL_ARRAY_BUFFER, buffers[pick(3)]);
            cache.ForgetClientArrays();
            e.vertexArray = e.colourArray = e.arrayBuffer = ExpectedState::kUnset;
            for (int& array : e.texCoordArrays)
                array = ExpectedState::kUnset;
            break;
        }
        default:
            // Asking again for what is known issues nothing and changes nothing.
            if (e.units[unit].enabled != ExpectedState::kUnset)
                cache.EnableTexture(unit, e.units[unit].enabled);
            break;
        }
        ExpectMatches(e, step);
        if (HasFailure())
            break;
    }
    cache.BindFramebuffer(0);
    cache.BindArrayBuffer(0);
    renderer.glDeleteBuffersARB(2, buffers + 1);
    glDeleteTextures(3, names);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GlStateCacheSeedTest, ::testing::Range(1u, 41u));

GLint WrapOnUnit(int unit)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    return wrap;
}

// A texture bound on other units than the selected one is uploaded (its parameters set
// behind the cache's back) and forgotten: the next bind on those units sets them again.
TEST(GlStateCacheTest, AForgottenTexturesParametersAreSetAgainOnEveryUnit)
{
    CGlTestContext gl(8, 8);
    CGlStateCache& cache = gl.Renderer().glState;
    GLuint name = 0;
    glGenTextures(1, &name);
    for (int uploadUnit = 0; uploadUnit < CGlStateCache::kUnits; ++uploadUnit) {
        SCOPED_TRACE(uploadUnit);
        cache.Forget();
        for (int unit = 0; unit < CGlStateCache::kUnits; ++unit)
            cache.BindTexture(unit, name, GL_REPEAT, GL_LINEAR);
        cache.SelectUnit(uploadUnit);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        cache.ForgetUnitState();
        cache.ForgetTexture(name);
        for (int unit = CGlStateCache::kUnits - 1; unit >= 0; --unit) {
            if (unit == uploadUnit)
                continue;
            cache.BindTexture(unit, name, GL_REPEAT, GL_LINEAR);
            EXPECT_EQ(WrapOnUnit(unit), GL_REPEAT) << "unit " << unit;
            cache.BindTexture(unit, name, GL_CLAMP, GL_LINEAR);
        }
    }
    glActiveTexture(GL_TEXTURE0);
    cache.Forget();
    glDeleteTextures(1, &name);
}

// A row of squares sharing one texture and, with lightmap, one lightmap: the textures are
// bound (and their parameters set) once per frame, however many squares share them.
class SharedTextureBindsTest : public ::testing::TestWithParam<bool> {};

TEST_P(SharedTextureBindsTest, EachTextureIsBoundOnceAFrame)
{
    const bool withLightmap = GetParam();
    constexpr int kSquares = 24;
    CGlTestContext gl(32, 32);
    CTexture texture;
    CTexture lightmap;
    MakeSolidTexture(texture, 1, CColor(200, 100, 50), 255);
    MakeSolidTexture(lightmap, 1, CColor(255, 255, 255), 255);
    CTexture* lightmaps[1] = {&lightmap};
    std::vector<CVertex> vertices(4 * kSquares);
    std::vector<CPolygon> squares(kSquares);
    const float coords[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < kSquares; ++i) {
        const float x0 = -3.0f + 0.25f * static_cast<float>(i);
        const CVector corners[4] = {CVector(x0 + 0.2f, 1, 0), CVector(x0, 1, 0), CVector(x0, -1, 0),
                                    CVector(x0 + 0.2f, -1, 0)};
        squares[i].Allocate(4, &texture);
        for (int k = 0; k < 4; ++k) {
            vertices[4 * i + k].position = corners[k];
            squares[i].SetCorner(k, 4 * i + k, coords[k][0], coords[k][1]);
            if (withLightmap)
                squares[i].SetLightmapCoord(k, coords[k][0], coords[k][1]);
        }
        squares[i].lightmapIndex = withLightmap ? 0 : -1;
        squares[i].ComputePlane(vertices.data());
    }
    const CObjectFrame camera = IdentityFrameAt(CVector(0.0f, 0.0f, -4.0f));
    auto frame = [&] {
        gl.Renderer().Clear(0);
        gl.SetCamera(camera);
        gl.Renderer().DrawPolygons(squares.data(), kSquares, vertices.data(), nullptr, 255, lightmaps, nullptr, true,
                                   nullptr, nullptr, nullptr);
    };
    frame();  // uploads both textures
    const int textures = withLightmap ? 2 : 1;
    for (int f = 0; f < 2; ++f) {
        const long long binds = GlCallCounter::TextureBinds();
        const long long parameters = GlCallCounter::TextureParameters();
        frame();
        EXPECT_EQ(GlCallCounter::TextureBinds() - binds, textures) << "frame " << f;
        // Wrap S and T and both filters.
        EXPECT_EQ(GlCallCounter::TextureParameters() - parameters, 4 * textures) << "frame " << f;
    }
    // The squares were drawn with the texture.
    int px = 0;
    int py = 0;
    ASSERT_TRUE(gl.WorldToPixel(camera, CVector(-2.9f, 0.0f, 0.0f), px, py));
    EXPECT_EQ(gl.ReadPixel(px, py).r, 200);
}

INSTANTIATE_TEST_SUITE_P(Lightmaps, SharedTextureBindsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "TextureAndLightmap" : "TextureAlone";
                         });

// A row of squares drawn as one batch, twice a frame: the array buffer is bound and the
// client arrays enabled and pointed once a frame (after the frame's Clear forgets them),
// the texture and the batch's lightmap atlas are bound once, and each draw is one call
// per run.
class BatchedRow {
public:
    static constexpr int kSquares = 24;

    explicit BatchedRow(CGlTestContext& gl) : m_gl(gl), m_vertices(4 * kSquares), m_squares(kSquares)
    {
        MakeSolidTexture(m_texture, 1, CColor(200, 100, 50), 255);
        m_lightmap.dynamic = 1;
        m_lightmap.AllocateDynamic(4, 4, 1.0f);
        m_lightmap.Fill(CColor(255, 255, 255));
        const float coords[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i = 0; i < kSquares; ++i) {
            const float x0 = -3.0f + 0.25f * static_cast<float>(i);
            const CVector corners[4] = {CVector(x0 + 0.2f, 1, 0), CVector(x0, 1, 0), CVector(x0, -1, 0),
                                        CVector(x0 + 0.2f, -1, 0)};
            m_squares[i].Allocate(4, &m_texture);
            for (int k = 0; k < 4; ++k) {
                m_vertices[4 * i + k].position = corners[k];
                m_squares[i].SetCorner(k, 4 * i + k, coords[k][0], coords[k][1]);
                m_squares[i].SetLightmapCoord(k, coords[k][0], coords[k][1]);
            }
            m_squares[i].lightmapIndex = 0;
            m_squares[i].ComputePlane(m_vertices.data());
        }
    }

    // Clear, then the row drawn twice.
    void Frame()
    {
        m_gl.Renderer().Clear(0);
        m_gl.SetCamera(m_camera);
        Draw();
        Draw();
    }

    // The row as the batch of key (its own by default).
    void Draw(const std::shared_ptr<CPolygonBatchKey>* key = nullptr)
    {
        m_gl.Renderer().DrawPolygonBatch(key ? *key : m_key, m_squares.data(), kSquares, 0, kSquares,
                                         m_vertices.data(), m_lightmaps, nullptr, nullptr);
    }

    // Red of the first square's middle.
    int Red()
    {
        int px = 0;
        int py = 0;
        EXPECT_TRUE(m_gl.WorldToPixel(m_camera, CVector(-2.9f, 0.0f, 0.0f), px, py));
        return m_gl.ReadPixel(px, py).r;
    }

private:
    CGlTestContext& m_gl;
    CTexture m_texture;
    CTexture m_lightmap;
    CTexture* m_lightmaps[1] = {&m_lightmap};
    std::vector<CVertex> m_vertices;
    std::vector<CPolygon> m_squares;
    std::shared_ptr<CPolygonBatchKey> m_key = std::make_shared<CPolygonBatchKey>();
    CObjectFrame m_camera = IdentityFrameAt(CVector(0.0f, 0.0f, -4.0f));
};

TEST(PolygonBatchStateTest, ArraysAreSetOnceAFrameAndEachTextureBoundOnce)
{
    CGlTestContext gl(32, 32);
    BatchedRow row(gl);
    row.Frame();  // makes the batch, uploads the textures
    for (int f = 0; f < 2; ++f) {
        const long long switches = GlCallCounter::ClientArraySwitches();
        const long long pointers = GlCallCounter::ArrayPointers();
        const long long binds = GlCallCounter::TextureBinds();
        const long long draws = gl.Renderer().drawCalls;
        const long long bufferBinds = gl.Renderer().glState.ArrayBufferBinds();
        row.Frame();
        // The arena's corners and its lightmap coordinates, once each to point the arrays.
        EXPECT_EQ(gl.Renderer().glState.ArrayBufferBinds() - bufferBinds, 2) << "frame " << f;
        // Vertex, colour and both units' coordinates.
        EXPECT_EQ(GlCallCounter::ClientArraySwitches() - switches, 4) << "frame " << f;
        EXPECT_EQ(GlCallCounter::ArrayPointers() - pointers, 4) << "frame " << f;
        // The texture and the atlas.
        EXPECT_EQ(GlCallCounter::TextureBinds() - binds, 2) << "frame " << f;
        EXPECT_EQ(gl.Renderer().drawCalls - draws, 2) << "frame " << f;
    }
    EXPECT_EQ(row.Red(), 200);
}

// Batches one after another draw from one arena: a frame of two batches binds its two
// array buffers and points the arrays once.
TEST(PolygonBatchStateTest, BatchesShareOneArrayBuffer)
{
    CGlTestContext gl(32, 32);
    BatchedRow row(gl);
    const auto other = std::make_shared<CPolygonBatchKey>();
    row.Frame();
    row.Draw(&other);  // makes the second batch
    for (int f = 0; f < 2; ++f) {
        const long long pointers = GlCallCounter::ArrayPointers();
        const long long bufferBinds = gl.Renderer().glState.ArrayBufferBinds();
        row.Frame();
        row.Draw(&other);
        EXPECT_EQ(gl.Renderer().glState.ArrayBufferBinds() - bufferBinds, 2) << "frame " << f;
        EXPECT_EQ(GlCallCounter::ArrayPointers() - pointers, 4) << "frame " << f;
    }
    EXPECT_EQ(row.Red(), 200);
}

// After a batch the current colour and coordinates are those its last polygon's last
// corner leaves when drawn on its own, for what is drawn next without them.
TEST(PolygonBatchStateTest, LeavesTheLastCornersCurrentValues)
{
    CGlTestContext gl(32, 32);
    BatchedRow row(gl);
    row.Frame();
    glColor4f(0.25f, 0.5f, 0.75f, 0.5f);
    for (int unit = 0; unit < 2; ++unit)
        gl.Renderer().glMultiTexCoord2f(GL_TEXTURE0 + unit, 0.25f, 0.75f);
    row.Draw();
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // The vertices' colour, opaque.
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[1], 1.0f);
    EXPECT_EQ(colour[3], 1.0f);
    // The last square's last corner: texture and lightmap coordinates (0, 0).
    GLfloat coords[2][4] = {};
    for (int unit = 0; unit < 2; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, coords[unit]);
    }
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(coords[0][0], 0.0f);
    EXPECT_EQ(coords[0][1], 0.0f);
    EXPECT_EQ(coords[1][0], 0.0f);
    EXPECT_EQ(coords[1][1], 0.0f);
}

// Other code disables the vertex array, unbinds the buffer and points the arrays
// elsewhere between two frames: the next frame, whose Clear forgets what the cache knew,
// sets them again and draws the row as before.
TEST(PolygonBatchStateTest, ArraysChangedBehindTheRendererAreSetAgainNextFrame)
{
    CGlTestContext gl(32, 32);
    BatchedRow row(gl);
    row.Frame();
    ASSERT_EQ(row.Red(), 200);
    static const GLfloat elsewhere[3 * 4 * BatchedRow::kSquares] = {};
    gl.Renderer().glBindBufferARB(GL_ARRAY_BUFFER, 0);
    glVertexPointer(3, GL_FLOAT, 0, elsewhere);
    glDisableClientState(GL_VERTEX_ARRAY);
    row.Frame();
    EXPECT_EQ(row.Red(), 200);
}

// Requests that change nothing issue nothing: the framebuffer is bound once.
TEST(GlStateCacheTest, RepeatedRequestsIssueNothing)
{
    CGlTestContext gl(8, 8);
    CGlStateCache& cache = gl.Renderer().glState;
    // Setting up the context may already have bound framebuffers, so only the difference counts.
    const long long before = cache.FramebufferBinds();
    for (int i = 0; i < 3; ++i)
        cache.BindFramebuffer(gl.Renderer().framebuffer);
    // The first of the three requests is a change; the other two find the framebuffer bound.
    EXPECT_EQ(cache.FramebufferBinds() - before, 1);
    // Going back to 0 is a real change and must reach GL, which makes the second bind.
    cache.BindFramebuffer(0);
    EXPECT_EQ(cache.FramebufferBinds() - before, 2);
}

// Two squares drawn in one DrawPolygons call, the first with whatever its case gives it
// (a decal, a lit lightmap, a texture), the second after it; the second must look exactly
// as when drawn alone in a fresh frame, whatever the first left on the texture units.
struct SequenceCase {
    // Also used as the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores.
    std::string name;
    bool firstTexture;
    bool firstLightmap;
    bool firstDecal;      // a decal of the second texture over the first square
    bool light;           // a light in front of the first square
    // A number and not a flag, because using the same texture as the first square and using
    // another one need different state changes.
    int secondTexture;    // 0 none, 1 the first texture, 2 the second
    bool secondLightmap;
};

// Lets GoogleTest print a failing case by name.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

constexpr int kViewSize = 64;
// A square of 2.8 x 3 units gets a lightmap of roughly 11 x 12 texels.
constexpr float kTexelsPerUnit = 4.0f;

class DrawSequenceTest : public ::testing::TestWithParam<SequenceCase> {
protected:
    // Comes first, so the GL context exists before the textures are made and until after they are
    // destroyed.
    CGlTestContext gl{kViewSize, kViewSize};
    // Four units in front of the squares, which lie in the plane z = 0.
    CObjectFrame camera = IdentityFrameAt(CVector(0.0f, 0.0f, -4.0f));
    CTexture first;
    CTexture second;
    CTexture lightmapTextures[2];
    // DrawPolygons takes an array of pointers; a polygon's lightmapIndex selects its entry, and
    // square i uses entry i.
    CTexture* lightmaps[2] = {&lightmapTextures[0], &lightmapTextures[1]};
    // Shared by both squares: square i owns entries 4 * i to 4 * i + 3.
    CVertex vertices[8];
    CPolygon squares[2];
    CDecalSet sets[1];
    CLightList lights;

    // Square i spans x from 0.2 to 3 (i = 0) or -3 to -0.2 (i = 1), y from -1.5 to 1.5.
    void MakeSquare(int i, CTexture* texture, bool lightmap)
    {
        // The gap of 0.4 units between the squares keeps either from covering the other's pixels.
        const float x0 = i == 0 ? 0.2f : -3.0f;
        const float x1 = i == 0 ? 3.0f : -0.2f;
        const CVector corners[4] = {CVector(x1, 1.5f, 0), CVector(x0, 1.5f, 0), CVector(x0, -1.5f, 0),
                                    CVector(x1, -1.5f, 0)};
        const float coords[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        CPolygon& square = squares[i];
        square.Allocate(4, texture);
        for (int k = 0; k < 4; ++k) {
            vertices[4 * i + k].position = corners[k];
            vertices[4 * i + k].color = CColor(255, 220, 180);
            // Corner k refers to a vertex by index: corner 2 of the second square is vertex 6.
            square.SetCorner(k, 4 * i + k, coords[k][0], coords[k][1]);
        }
        // Needs the corners and their positions, so it follows the loop, and it comes before the
        // lightmap is built on the polygon.
        square.ComputePlane(vertices);
        if (lightmap) {
            // The index must be set first, as it tells which entry of lightmaps is to be built and
            // filled.
            square.lightmapIndex = i;
            square.BuildLightmap(vertices, lightmaps, kTexelsPerUnit);
            // The two fill colours differ clearly, so a lightmap left bound from the first square
            // would show on the second.
            square.FillLightmap(i == 0 ? CColor(90, 140, 200) : CColor(200, 120, 60), lightmaps);
        }
    }

    void AddDecal()
    {
        CDecal& decal = *sets[0].NewDecal(true);
        // The decal has its own four vertices, so its corners are numbered from 0 and not by the
        // fixture's array.
        decal.vertices = new CVertex[4];
        decal.vertexCount = 4;
        decal.isCopy = false;
        // Drawing the decal brings in a texture other than the first square's, which is the change
        // the following polygon has to cope with.
        decal.polygon.Allocate(4, &second);
        const CVector corners[4] = {CVector(2.5f, 1, 0), CVector(0.5f, 1, 0), CVector(0.5f, -1, 0),
                                    CVector(2.5f, -1, 0)};
        const float coords[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k = 0; k < 4; ++k) {
            decal.vertices[k].position = corners[k];
            decal.polygon.SetCorner(k, k, coords[k][0], coords[k][1]);
        }
        decal.polygon.lightmapIndex = squares[0].lightmapIndex;
        // -1 means that the square has no lightmap, and then the decal needs no lightmap
        // coordinates either.
        if (decal.polygon.lightmapIndex != -1)
            for (int k = 0; k < 4; ++k) {
                float u = 0.0f;
                float v = 0.0f;
                // Taken from the square at the decal's own corners, so the decal shows the same
                // part of the lightmap as the wall beneath it.
                squares[0].GetLightmapCoords(corners[k], u, v);
                decal.polygon.SetLightmapCoord(k, u, v);
            }
        decal.polygon.ComputePlane(decal.vertices);
        // Ties the set to the first square; the second keeps no decals.
        squares[0].decalSetIndex = 0;
    }

    void Draw(int from, int count)
    {
        // Clearing first makes each call a fresh frame, so the two pictures compared do not build
        // on each other.
        gl.Renderer().Clear(0);
        gl.SetCamera(camera);
        // Only the polygon pointer is moved by from. The vertices are passed whole, because the
        // corners' indices count from the start of that array.
        gl.Renderer().DrawPolygons(squares + from, count, vertices, nullptr, 255, lightmaps, sets, true,
                                   GetParam().light ? &lights : nullptr, nullptr, nullptr);
    }

    std::vector<CGlTestContext::Pixel> SecondSquarePixels()
    {
        std::vector<CGlTestContext::Pixel> pixels;
        // Nine points well inside the second square, which spans x from -3 to -0.2 and y from -1.5
        // to 1.5.
        for (float x : {-2.5f, -1.6f, -0.7f})
            for (float y : {-1.0f, 0.0f, 1.0f}) {
                int px = 0;
                int py = 0;
                // EXPECT and not ASSERT, which GoogleTest allows only in functions that return
                // nothing.
                EXPECT_TRUE(gl.WorldToPixel(camera, CVector(x, y, 0.0f), px, py));
                pixels.push_back(gl.ReadPixel(px, py));
            }
        return pixels;
    }
};

TEST_P(DrawSequenceTest, WhatTheFirstPolygonLeftDoesNotShowOnTheSecond)
{
    const SequenceCase& c = GetParam();
    // One texture is mostly red and the other mostly green, so a wrong binding changes the
    // strongest channel.
    MakeSolidTexture(first, 1, CColor(230, 40, 40), 255);
    MakeSolidTexture(second, 1, CColor(40, 230, 40), 255);
    MakeSquare(0, c.firstTexture ? &first : nullptr, c.firstLightmap);
    MakeSquare(1, c.secondTexture == 1 ? &first : c.secondTexture == 2 ? &second : nullptr, c.secondLightmap);
    if (c.firstDecal)
        AddDecal();
    // At x = 1.6, the middle of the first square. The list is always filled, but Draw passes it on
    // only if the case asks for light.
    AddWhitePointLight(lights, CVector(1.6f, 0.0f, -0.5f), 1.5f);

    // The second square alone gives the expected pixels; the later call draws both in one
    // DrawPolygons call.
    Draw(1, 1);
    const std::vector<CGlTestContext::Pixel> alone = SecondSquarePixels();
    Draw(0, 2);
    const std::vector<CGlTestContext::Pixel> after = SecondSquarePixels();
    // Compared exactly, since both frames draw the same square with the same camera and lights.
    for (size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(after[i].r, alone[i].r) << i;
        EXPECT_EQ(after[i].g, alone[i].g) << i;
        EXPECT_EQ(after[i].b, alone[i].b) << i;
    }
    if (c.firstDecal) {
        // The decal was drawn: its texture shows over the first square.
        int px = 0;
        int py = 0;
        ASSERT_TRUE(gl.WorldToPixel(camera, CVector(1.5f, 0.0f, 0.0f), px, py));
        // The first texture's green is only 40 and the decal's is 230, so more than 100 points to
        // the decal. The frame with both squares is still the one being read.
        EXPECT_GT(gl.ReadPixel(px, py).g, 100);
    }
}

// Each row pairs a state left by the first square with a second square that needs a different one,
// or the same one set anew.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DrawSequenceTest,
    ::testing::Values(
        // The decal binds the second texture on unit 0: the first must be bound again.
        SequenceCase{"TextureReboundAfterDecal", true, false, true, false, 1, false},
        SequenceCase{"TextureReboundAfterLitDecal", true, true, true, true, 1, true},
        // The light pass's quads leave their combine functions on units 0 and 1.
        SequenceCase{"CombineRestoredAfterLightPass", true, true, false, true, 1, true},
        SequenceCase{"LightmapAloneAfterLightPass", false, true, false, true, 0, true},
        // Texture with lightmap sets combine on unit 0; a texture alone wants modulate.
        SequenceCase{"ModulateAfterCombine", true, true, false, false, 2, false},
        // Texturing on unit 0 must be switched off for a polygon without textures.
        SequenceCase{"UntexturedAfterTextured", true, false, false, false, 0, false},
        SequenceCase{"UntexturedAfterLitLightmap", false, true, false, true, 0, false}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

}  // namespace
