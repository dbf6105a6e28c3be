/*
 * Runs the engine headless for a set number of passes and turns the skinned characters it holds
 * into pictures. RunRender starts an engine control, and RunEngine either loads the project or,
 * through PreparePreview, imports an X file into a group whose start channel is the character.
 * After each EngineLoop pass, FindCharacters and CopyPose copy every character's mesh, bones and
 * colour into a PoseCopy, so no frame refers to the engine once the control is deleted. DrawFrames
 * frames the box around all copied frames once and draws each frame, and RunRender writes the
 * pictures as PNG files and one GIF.
 */
#include "CharacterRender.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "ImageFiles.h"
#include "Vco_DX8_ObjectDataChannel.h"
#include "Vco_DX8_SkinnedCharacter.h"
#include "Vco_XFileImportChannel.h"
#include "Vexilon.h"
#include "platform/Platform.h"

namespace render {
namespace {

// A failing project load returns the engine's own nonzero result instead of one of these, and main
// exits with 9 for a bad command line.
enum ExitCode { kOk = 0, kEngineFailed = 5, kNothingToDraw = 6, kWriteFailed = 7, kBadFile = 8 };

// A null channel is rejected before its type is read.
bool IsCharacter(Vlt_Channel* channel) {
  return channel != nullptr &&
         VltGuidEqual(channel->GetChannelType().typeGuid, VCO_SKINNEDCHARACTER_GUID);
}

// The preview group of an X file: its channels, the character as the start channel and the
// chosen animation set linked under it in place of its reference pose.
int PreparePreview(const RenderOptions& options, EngineInterface* engine) {
  // One check covers both the group and the importer; on that failure path the importer is still
  // deleted, which does nothing when it is null.
  Vlt_ChannelGroup* group = engine->CreateNewGroup("lumenar-render preview", false, 0);
  auto* importer = static_cast<Vco_XFileImportChannel*>(
      engine->InitChannelFromType(VCO_XFILEIMPORT_GUID, nullptr, false));
  if (group == nullptr || importer == nullptr) {
    std::fprintf(stderr, "lumenar-render: the X file import channel is not installed\n");
    delete importer;
    return kEngineFailed;
  }
  // The error text and the set count are read before the importer is deleted, and the failure is
  // returned only afterwards, so the importer is freed on both paths.
  const bool imported = importer->Import(options.xFile.c_str(), group);
  if (!imported) std::fprintf(stderr, "lumenar-render: %s\n", importer->GetLastError());
  const int sets = importer->GetAnimationSetCount();
  delete importer;
  if (!imported) return kBadFile;
  int characterIndex = -1;
  // Takes the first character channel in channel order; the loop stops as soon as one is found.
  for (int i = 0; i < group->GetChannelCount() && characterIndex < 0; ++i) {
    if (IsCharacter(group->GetChannel(i))) characterIndex = i;
  }
  if (characterIndex < 0) {
    std::fprintf(stderr, "lumenar-render: %s holds no character to draw\n", options.xFile.c_str());
    return kNothingToDraw;
  }
  // A file without animation sets shows its bind pose unless a set was asked for.
  const int set = sets == 0 && options.set == 0 ? -1 : options.set;
  // Example: with 3 sets, --set 3 fails here, while --set -1 passes and links nothing, so the bind
  // pose shows. With 0 sets, the default 0 has become -1 above, but --set 1 fails.
  if (set >= sets) {
    std::fprintf(stderr, "lumenar-render: %s has %d animation sets\n", options.xFile.c_str(), sets);
    return kBadFile;
  }
  // The animation sets come first in the group, in file order.
  if (set >= 0) group->GetChannel(characterIndex)->SetChild(group->GetChannel(set), -1, 1);
  // The character becomes the group's start channel and the group becomes the engine's start
  // group, so the passes run this preview.
  group->SetStartChannel(characterIndex);
  engine->GetExt()->SetStartGroup(group->GetGroupIndex());
  return kOk;
}

int RunEngine(const RenderOptions& options, EngineControl* control,
              std::vector<std::vector<PoseCopy>>* frames) {
  // The install directory and registry key are set before InitEngine. The command line carries the
  // project path only when a project was named, and LoadProject runs only after the engine has
  // started.
  control->SetInstallDir(options.installDir.c_str());
  control->SetLumenarRegKey("SOFTWARE\\Vexilon\\lumenar-render");
  std::string project = options.project;
  if (!project.empty()) control->SetCommandLine(project.data());
  char className[] = "lumenar-render";
  if (!control->InitEngine(nullptr, className, nullptr)) {
    std::fprintf(stderr, "lumenar-render: the engine could not be started\n");
    return kEngineFailed;
  }
  EngineInterface* engine = control->GetEngineInterface();
  if (!project.empty()) {
    const int loaded = control->LoadProject();
    if (loaded != 0) {
      std::fprintf(stderr, "lumenar-render: the project did not load (result %d)\n", loaded);
      // A nonzero load result becomes the process exit code unchanged.
      return loaded;
    }
  } else if (const int prepared = PreparePreview(options, engine); prepared != kOk) {
    return prepared;
  }
  // Each pass appends one frame even when it finds no character, so frames grows by options.frames
  // entries; RunRender checks the total pose count afterwards.
  for (int pass = 0; pass < options.frames; ++pass) {
    control->EngineLoop();
    std::vector<PoseCopy> poses;
    for (Vco_DX8_SkinnedCharacter* character : FindCharacters(engine)) {
      poses.push_back(CopyPose(character));
    }
    frames->push_back(std::move(poses));
  }
  return kOk;
}

}  // namespace

// The Pose points into this copy's position and triangle vectors, so it is valid only while this
// PoseCopy lives unchanged; joints and parents are copied into it. Counts are the vector sizes
// divided by 3, e.g. 30 floats give 10 vertices.
Pose PoseCopy::View() const {
  Pose pose;
  pose.positions = positions.data();
  pose.vertexCount = static_cast<uint32_t>(positions.size() / 3);
  pose.triangles = triangles.data();
  pose.triangleCount = static_cast<uint32_t>(triangles.size() / 3);
  pose.joints = joints;
  pose.parents = parents;
  return pose;
}

PoseCopy CopyPose(Vco_DX8_SkinnedCharacter* character) {
  // Gated by the pass count: a character the graph has pulled this pass is not updated twice;
  // one that has never been updated (no pass has run) is updated here.
  character->CallChannel();
  if (character->GetVertexCount() == 0) character->Update();
  PoseCopy copy;
  const float* positions = character->GetSkinnedPositions();
  copy.positions.assign(positions, positions + character->GetVertexCount() * 3);
  const uint32_t* triangles = character->GetTriangles();
  copy.triangles.assign(triangles, triangles + character->GetTriangleCount() * 3);
  const D3DXMATRIX* world = character->GetBoneWorldMatrices();
  for (int b = 0; b < character->GetBoneCount(); ++b) {
    // Row 3 of a D3DX world matrix holds its translation, which is taken as the joint's world
    // position.
    copy.joints.insert(copy.joints.end(), {world[b].m[3][0], world[b].m[3][1], world[b].m[3][2]});
    copy.parents.push_back(character->GetBoneParent(b));
  }
  // The colour comes from the first child only when that child is an object data channel;
  // otherwise the PoseCopy keeps its grey default.
  Vlt_Channel* mesh = character->GetChild(0);
  if (mesh != nullptr && VltGuidEqual(mesh->GetChannelType().typeGuid, VCO_OBJECTDATA_GUID)) {
    const float* diffuse = static_cast<Vco_DX8_ObjectDataChannel*>(mesh)->GetDiffuse();
    std::copy(diffuse, diffuse + 4, copy.colour);
  }
  return copy;
}

std::vector<Vco_DX8_SkinnedCharacter*> FindCharacters(EngineInterface* engine) {
  std::vector<Vco_DX8_SkinnedCharacter*> found;
  for (int g = 0; g < engine->GetChannelGroupCount(); ++g) {
    Vlt_ChannelGroup* group = engine->GetChannelGroup(g);
    if (group == nullptr) continue;
    for (int c = 0; c < group->GetChannelCount(); ++c) {
      Vlt_Channel* channel = group->GetChannel(c);
      if (IsCharacter(channel)) found.push_back(static_cast<Vco_DX8_SkinnedCharacter*>(channel));
    }
  }
  return found;
}

std::vector<Picture> DrawFrames(const std::vector<std::vector<PoseCopy>>& frames, int width,
                                int height) {
  // Each axis starts as an empty range (lo is the largest float, hi its negative), so the first
  // finite value sets both ends.
  float lo[3], hi[3];
  for (int k = 0; k < 3; ++k) {
    lo[k] = std::numeric_limits<float>::max();
    hi[k] = -lo[k];
  }
  // Every picture uses the colour of the first pose found in any frame; grey applies only when no
  // frame holds a pose.
  const float* colour = nullptr;
  for (const auto& poses : frames) {
    for (const PoseCopy& pose : poses) {
      if (colour == nullptr) colour = pose.colour;
      for (const std::vector<float>* points : {&pose.positions, &pose.joints}) {
        // Only whole triples are read. A non-finite coordinate is skipped on its own axis only, so
        // one point can widen x but not y.
        for (size_t i = 0; i + 2 < points->size(); i += 3) {
          for (int k = 0; k < 3; ++k) {
            const float v = (*points)[i + k];
            if (!std::isfinite(v)) continue;
            lo[k] = std::min(lo[k], v);
            hi[k] = std::max(hi[k], v);
          }
        }
      }
    }
  }
  // x keeps its empty range only when no finite x was seen; the box then collapses to the origin
  // on all three axes.
  if (lo[0] > hi[0]) {
    for (int k = 0; k < 3; ++k) lo[k] = hi[k] = 0.0f;
  }
  const float grey[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  // One Framing for all frames keeps scale and centre fixed, so a moving character moves within
  // the picture instead of being refitted each frame.
  const Framing framing(lo, hi, width, height);
  std::vector<Picture> pictures;
  for (const auto& poses : frames) {
    Picture picture(width, height);
    picture.SetPalette(colour != nullptr ? colour : grey);
    for (const PoseCopy& pose : poses) DrawPose(pose.View(), framing, &picture);
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

int RunRender(const RenderOptions& options) {
  // Works on a copy so that filling in the install directory does not change the caller's options.
  RenderOptions run = options;
  if (run.installDir.empty()) run.installDir = vplat::executableDir();
  char frameMs[32];
  std::snprintf(frameMs, sizeof(frameMs), "%g", run.frameMs);
  // The pass length reaches the engine through this environment variable, which is set before the
  // engine starts; %g turns 40.0 into 40 and 33.5 into 33.5.
  vplat::setEnv("VEXILON_FRAME_MS", frameMs);

  std::vector<std::vector<PoseCopy>> frames;
  EngineControl* control = GetEngineControlInstance();
  if (control == nullptr) return kEngineFailed;
  const int result = RunEngine(run, control, &frames);
  // The control can be deleted before drawing because the frames hold copies, not engine pointers.
  delete control;
  if (result != kOk) return result;
  size_t drawn = 0;
  for (const auto& poses : frames) drawn += poses.size();
  if (drawn == 0) {
    std::fprintf(stderr, "lumenar-render: no skinned character ran\n");
    return kNothingToDraw;
  }

  const std::vector<Picture> pictures = DrawFrames(frames, run.width, run.height);
  std::error_code failed;
  // Folder creation reports through an error code, so it never throws; a folder that could not be
  // made shows up as a failing write below.
  if (run.png) std::filesystem::create_directories(run.outDir, failed);
  const std::filesystem::path gifFolder = std::filesystem::path(run.gif).parent_path();
  if (!gifFolder.empty()) std::filesystem::create_directories(gifFolder, failed);
  std::string error;
  GifWriter gif;
  bool ok = gif.Open(run.gif, run.width, run.height, &error);
  // Stops at the first failing write, and GifWriter's destructor then closes the file instead of
  // Close. Delays are rounded to whole milliseconds, e.g. 33.6 becomes 34.
  for (size_t i = 0; ok && i < pictures.size(); ++i) {
    if (run.png) {
      char name[32];
      std::snprintf(name, sizeof(name), "frame_%04zu.png", i);
      ok = WritePng(pictures[i], (std::filesystem::path(run.outDir) / name).string(), &error);
    }
    ok = ok && gif.AddFrame(pictures[i], static_cast<int>(run.frameMs + 0.5), &error);
  }
  ok = ok && gif.Close(&error);
  if (!ok) {
    std::fprintf(stderr, "lumenar-render: %s\n", error.c_str());
    return kWriteFailed;
  }
  std::fprintf(stderr, "lumenar-render: %zu frames written to %s%s\n", pictures.size(),
               run.gif.c_str(), run.png ? (" and " + run.outDir).c_str() : "");
  return kOk;
}

}  // namespace render
