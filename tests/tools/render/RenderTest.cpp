// lumenar-render's drawing: options, framing, and a rendered bind pose of Testwuson.X against
// a checked-in reference picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CharacterRender.h"
#include "ImageFiles.h"
#include "RenderOptions.h"
#include "XFileImport/CharacterChannels.h"

namespace {

using render::RenderOptions;

// ParseRenderOptions receives a full argv, so the program name is put first, and the test cases
// then list only real arguments.
bool Parse(std::vector<const char*> args, RenderOptions* options, std::string* error) {
  args.insert(args.begin(), "lumenar-render");
  return render::ParseRenderOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()),
                                    options, error);
}

TEST(RenderOptions, ReadsEveryOptionAndRefusesBadOnes) {
  RenderOptions options;
  std::string error;
  ASSERT_TRUE(Parse({"--x", "a.x", "--set", "2", "--frames", "10", "--frame-ms", "20", "--size",
                     "64x48", "--out", "pics", "--no-png"},
                    &options, &error))
      << error;
  EXPECT_EQ(options.xFile, "a.x");
  EXPECT_EQ(options.set, 2);
  EXPECT_EQ(options.frames, 10);
  EXPECT_EQ(options.frameMs, 20.0);
  EXPECT_EQ(options.width, 64);
  EXPECT_EQ(options.height, 48);
  // --out names a folder, and the GIF path is derived from it: "pics" becomes
  // "pics/animation.gif".
  EXPECT_EQ(options.gif, "pics/animation.gif");
  EXPECT_FALSE(options.png);

  // The 10x5000 size has a height outside the accepted range, "64" has no x and height, and "--set
  // one" is not a number.
  const std::vector<std::vector<const char*>> bad = {
      {},                                   // neither a project nor an X file
      {"p.lmr", "--x", "a.x"},              // both
      {"--x", "a.x", "--frames", "0"},      // no frames
      {"--x", "a.x", "--size", "10x5000"},  // out of range
      {"--x", "a.x", "--size", "64"},
      {"--x", "a.x", "--set", "one"},
      {"--x"},
      {"--x", "a.x", "--colour"},
      {"a.lmr", "b.lmr"}};
  for (const auto& args : bad) {
    RenderOptions refused;
    // args may be empty, so args[0] is read only when the list has an element.
    EXPECT_FALSE(Parse(args, &refused, &error)) << (args.empty() ? "(none)" : args[0]);
    // Every refusal must also leave a message in error.
    EXPECT_FALSE(error.empty());
  }
}

TEST(CharacterDrawing, FramingKeepsTheBoxInsideThePicture) {
  const float lo[3] = {-3, 0, -1}, hi[3] = {5, 20, 2};
  const render::Framing framing(lo, hi, 100, 60);
  // The three low bits of corner choose lo or hi on x, y and z, so 0..7 visits all eight box
  // corners. For example, corner 5 (binary 101) is {hi x, lo y, hi z} = {5, 0, 2}.
  for (int corner = 0; corner < 8; ++corner) {
    const float p[3] = {corner & 1 ? hi[0] : lo[0], corner & 2 ? hi[1] : lo[1],
                        corner & 4 ? hi[2] : lo[2]};
    float out[3];
    framing.Project(p, out);
    // Every projected corner must stay within 0..100 in x and 0..60 in y, the picture size given
    // to Framing.
    EXPECT_GE(out[0], 0.0f);
    EXPECT_LE(out[0], 100.0f);
    EXPECT_GE(out[1], 0.0f);
    EXPECT_LE(out[1], 60.0f);
  }
  // Up is up: the box's top is drawn above its bottom.
  float top[3], bottom[3];
  const float up[3] = {1, 20, 0.5f}, down[3] = {1, 0, 0.5f};
  framing.Project(up, top);
  framing.Project(down, bottom);
  // Picture rows grow downward, so the point at y=20 must get a smaller row than the point at y=0.
  EXPECT_LT(top[1], bottom[1]);
}

class RenderReferenceTest : public basetest::BaseChannelTest {};

TEST_F(RenderReferenceTest, BindPoseMatchesTheReferencePicture) {
  basetest::RegisterCharacterChannels(engine_.get());
  // Create returns a base pointer, and the static_cast relies on the GUID naming the X-file import
  // channel. The pointer is checked for null before use.
  auto* importer = static_cast<Vco_XFileImportChannel*>(Create(VCO_XFILEIMPORT_GUID));
  ASSERT_NE(importer, nullptr);
  Vlt_ChannelGroup* group = engine_->CreateNewGroup("render", false, 0);
  ASSERT_TRUE(importer->Import("fixtures/x/Testwuson.X", group)) << importer->GetLastError();
  // The importer is deleted right after Import, and the characters for drawing are then looked up
  // through the engine, not through it.
  delete importer;
  const auto characters = render::FindCharacters(engine_.get());
  ASSERT_EQ(characters.size(), 1u);
  // The outer vector holds the frames and each inner vector the poses of one frame, so this is one
  // frame with one pose.
  const std::vector<std::vector<render::PoseCopy>> frames = {{render::CopyPose(characters[0])}};
  const std::vector<render::Picture> pictures = render::DrawFrames(frames, 160, 160);
  ASSERT_EQ(pictures.size(), 1u);
  const render::Picture& picture = pictures[0];

  // When the drawing changes on purpose, VEXILON_WRITE_REFERENCE names where the new reference
  // goes; the test then fails so that a rewritten picture is never taken for a passing one.
  if (const char* target = std::getenv("VEXILON_WRITE_REFERENCE")) {
    std::string error;
    ASSERT_TRUE(render::WritePng(picture, target, &error)) << error;
    FAIL() << "reference written to " << target;
  }
  int width = 0, height = 0;
  std::vector<uint8_t> reference;
  std::string error;
  ASSERT_TRUE(
      render::ReadPngRgb("fixtures/render/testwuson_bind.png", &width, &height, &reference, &error))
      << error;
  // The reference must be 160 by 160, the size drawn, for the pixel-by-pixel comparison below.
  ASSERT_EQ(width, 160);
  ASSERT_EQ(height, 160);
  // Rounding may move a few edge pixels between compilers; the picture must agree elsewhere.
  int differing = 0, covered = 0;
  // picture.pixels holds one palette index per pixel, while the reference holds three RGB bytes
  // per pixel. Hence both the palette and the reference are indexed at three times the value.
  for (int i = 0; i < width * height; ++i) {
    const uint8_t index = picture.pixels[i];
    // Any pixel whose index is not kBackground counts as covered by the character.
    covered += index != render::kBackground;
    for (int c = 0; c < 3; ++c) {
      // A pixel differs when any colour channel is off by more than 24 out of 255, and the break
      // counts it only once.
      if (std::abs(picture.palette[index * 3 + c] - reference[i * 3 + c]) > 24) {
        ++differing;
        break;
      }
    }
  }
  // More than 2560 of the 25600 pixels must be covered, so a near-empty picture cannot pass.
  EXPECT_GT(covered, width * height / 10) << "the character fills a fair part of the picture";
  // At most 256 pixels, one percent, may differ.
  EXPECT_LE(differing, width * height / 100) << differing << " pixels differ";
}

}  // namespace
