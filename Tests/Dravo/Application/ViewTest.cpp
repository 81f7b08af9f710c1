/*
 * Draws into the view's own framebuffer, flushes it to a window of two pixels and reads the window
 * back, with multisampling and a stencil buffer requested.
 */
#include "dravo/iphone/GenericGLView.h"

#include <GLES2/gl2.h>
#include <gmock/gmock.h>

namespace
{

TEST(GenericGLView, ResolvesTheWholePictureAndKeepsItsNameAndTheState)
{
    const auto window = host::Window::Open({.width = 2, .height = 1});
    ASSERT_TRUE(window);
    dravo::CreationSettings settings;
    settings.multisampling = 1;
    settings.stencilBuffer = true;
    dravo::GenericGLView view(*window, settings);

    const unsigned name = view.viewFramebuffer();
    ASSERT_NE(name, 0u);
    view.destroyFrameBuffer();
    ASSERT_TRUE(view.createFrameBuffer());
    EXPECT_EQ(view.viewFramebuffer(), name);

    view.bind();
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The scissor box covers one of the two pixels. The flush has to copy both regardless, and
    // then leave the test enabled as the caller had it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    view.flush();
    EXPECT_THAT(window->ReadPixels().pixels, testing::ElementsAre(0, 255, 0, 255, 0, 255, 0, 255));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

}  // namespace
