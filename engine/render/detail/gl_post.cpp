// After the scene: edge smoothing, bloom, and the picture onto the window.
#include "engine/render/detail/gl_backend.hpp"

#include <algorithm>

#include "engine/render/detail/gl_shaders.hpp"
#include "engine/render/effects.hpp"

namespace sextet::detail {

void GLBackend::smoothInto(const RenderTarget& from, const RenderTarget& to) {
    glBindFramebuffer(GL_FRAMEBUFFER, to.fbo);
    glDisable(GL_DEPTH_TEST);   // also leaves the shared depth buffer as the meshes wrote it
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glUseProgram(postProgram_.id());
    glUniform1i(postProgram_.at<"uScene">(), 0);
    glUniform2f(postProgram_.at<"uTexel">(), 1.0f / width_, 1.0f / height_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, from.color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    RenderStats::last().drawCalls++;
}

// A picture drawn offscreen goes onto the window by a blit (which also resolves multisampling);
// bloom is then added on top, skipping the pixels it does not brighten: most of a dark picture.
void GLBackend::finishScene(const RenderTarget* picture, float intensity, const Bloom* bloom) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    bool blooming = bloom && intensity > 0 && bloomA_.valid() && bloomB_.valid() && bloomC_.valid() &&
                    bloomProgram_.get("bloom", shaders::kBloomFragment) &&
                    brightProgram_.get("bright", shaders::kBrightFragment) && blurProgram_.get("blur", shaders::kBlurFragment);
    bool resolved = false;
    if (picture) {
        if (letterboxed()) clearWindow();
        GLuint from = picture->fbo;
        if (picture->samples > 0 && gl_platform::kResolveInPlace && resolve_.valid()) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, picture->fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
            glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            from = resolve_.fbo;
            resolved = true;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, outX_, outY_, outX_ + width_, outY_ + height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!blooming) return;
    GLuint source = picture ? picture->color : copyOfWindow();
    if (source == 0) return;
    if (resolved) {
        source = resolve_.color;
    } else if (picture && picture->samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, picture->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolve_.color;
    }
    glBindVertexArray(emptyVao_);
    glActiveTexture(GL_TEXTURE0);
    drawBloom(source, *bloom);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(outX_, outY_, width_, height_);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);   // added light; the window stays opaque
    glUseProgram(bloomProgram_.id());
    glUniform1i(bloomProgram_.at<"uBloom">(), 0);
    glUniform1f(bloomProgram_.at<"uIntensity">(), intensity);
    glBindVertexArray(emptyVao_);
    glBindTexture(GL_TEXTURE_2D, bloomC_.color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    RenderStats::last().drawCalls++;
}

// Each pixel of the copy is the mean of a 2x2 block of the picture (linear filtering halfway
// between pixels), so the bright pass's four taps still average the same 4x4 block.
GLuint GLBackend::copyOfWindow() {
    const int hw = std::max(1, width_ / 2), hh = std::max(1, height_ / 2);
    if ((half_.width != hw || half_.height != hh || !half_.valid()) && !half_.create(hw, hh, 0, false, true)) return 0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, half_.fbo);
    glBlitFramebuffer(outX_, outY_, outX_ + width_, outY_ + height_, 0, 0, hw, hh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return half_.color;
}

void GLBackend::drawBloom(GLuint source, const Bloom& bloom) {
    glBindFramebuffer(GL_FRAMEBUFFER, bloomA_.fbo);
    glViewport(0, 0, bloomA_.width, bloomA_.height);
    glUseProgram(brightProgram_.id());
    glUniform1i(brightProgram_.at<"uSource">(), 0);
    glUniform2f(brightProgram_.at<"uTexel">(), 1.0f / width_, 1.0f / height_);
    glUniform1f(brightProgram_.at<"uThreshold">(), bloom.threshold);
    glBindTexture(GL_TEXTURE_2D, source);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    // Steps are in picture units, so the glow spreads as far at either blur resolution.
    glUseProgram(blurProgram_.id());
    glUniform1i(blurProgram_.at<"uSource">(), 0);
    glViewport(0, 0, bloomB_.width, bloomB_.height);
    float spread = std::max(bloom.radius, 0.1f);
    GLuint from = bloomA_.color;
    for (int pass = 0; pass < bloom.blurPasses(); ++pass) {
        glBindFramebuffer(GL_FRAMEBUFFER, bloomB_.fbo);
        glUniform2f(blurProgram_.at<"uStep">(), spread / bloomA_.width, 0);
        glBindTexture(GL_TEXTURE_2D, from);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindFramebuffer(GL_FRAMEBUFFER, bloomC_.fbo);
        glUniform2f(blurProgram_.at<"uStep">(), 0, spread / bloomA_.height);
        glBindTexture(GL_TEXTURE_2D, bloomB_.color);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        from = bloomC_.color;
        spread *= 1.8f;
    }
    RenderStats::last().drawCalls += 1 + 2 * bloom.blurPasses();
}

}  // namespace sextet::detail
