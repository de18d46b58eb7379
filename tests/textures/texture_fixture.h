// A headless GL context, a private current directory and a resource table of the test's own.
#pragma once

#include "platform/process/resources.h"
#include "tests/support/headless_gl.h"
#include "tests/textures/fixture_images.h"
#include "tests/textures/refusal_printing.h"
#include "textures/image_texture_builder.h"

#include <GL/gl.h>

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

class TextureFixture : public testsupport::HeadlessGl {
protected:
    // The context, with the GL driver's libraries kept loaded to the end of the process, so
    // that LeakSanitizer can name them and tests/textures/lsan.supp can leave Mesa's own
    // allocations out of the report.
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Resources under "RT_RCDATA", alive until the test ends.
    void installResources(const std::vector<std::pair<std::uint16_t, fixtures::Bytes>>& resources);
    // Writes a file into the test's own current directory; returns its name.
    std::string writeFile(const std::string& name, const fixtures::Bytes& bytes);
    bool fileExists(const std::string& name) const;

    // Level 0 read back in the given format, rows from t = 0 up, tightly packed.
    static fixtures::Bytes readTexture(GLuint texture, GLenum format, int width, int height);
    // A fresh name: consecutive calls differ by one unless a name was generated between them.
    static GLuint nextTextureName();

    ImageTextureBuilder builder;
    std::string directory;  // the test's current directory

private:
    std::string formerDirectory_;
    std::list<fixtures::Bytes> resourceBytes_;
    std::vector<platform::ResourceEntry> entries_;
    platform::ResourceTable table_{};
};
