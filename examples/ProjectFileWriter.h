// The generators' project files: the start group's file name, the engine version and one
// dependency entry per channel type the project needs, compressed into a container.
#pragma once

#include <cstdint>
#include <string>

#include "Vexilon.h"
#include "VltFileBlocks.h"
#include "platform/Platform.h"

using ProjectWriter = vcodec::FileBlockWriter<VltFileSaver>;

// The type, its installed version as the minimum, its library's checksum; false when the type is
// not installed.
inline bool SaveProjectDependency(ProjectWriter& out, EngineInterface* engine, const GUID& type) {
  ChannelList* list = engine->GetExt()->GetChannelList();
  ChannelListItem* item = list->GetItem(type);
  if (item == nullptr) return false;
  const std::string library = std::string(engine->GetInstallDir()) + vplat::pathSeparator() +
                              "channels" + vplat::pathSeparator() + item->fileName;
  VltFileLoader loader(engine);
  if (!loader.LoadFile(library.c_str())) return false;
  out.Guid("LNDB", type);
  uint8_t version[12];
  for (int i = 0; i < 3; ++i) vcodec::PutI32(version + 4 * i, item->type.version[i]);
  out.Untagged(version, sizeof(version));
  uint8_t crc[4];
  vcodec::PutI32(crc, loader.GetCRC());
  out.Untagged(crc, sizeof(crc));
  return true;
}

// Writes the project file at path; false with the reason in error.
inline bool WriteProjectFile(EngineInterface* engine, const std::string& path,
                             const char* groupFile, const GUID* types, int count,
                             std::string* error) {
  // The editor version the project says it was saved with.
  constexpr int32_t kEditorVersion = 1;
  VltFileSaver body(engine);
  body.OpenMemory();
  {
    ProjectWriter out(&body);
    out.Int("LSPT", kEditorVersion);
    out.Text("LSGR", groupFile);
    out.Int("LHPV", GetEngineVersion());
    out.Int("LDDC", count);
    for (int i = 0; i < count; ++i) {
      if (!SaveProjectDependency(out, engine, types[i])) {
        body.CloseMemory();
        *error = "a plug-in the project needs is not installed";
        return false;
      }
    }
    out.Int("LDGC", 0);
  }
  Vlt_Channel* channel =
      engine->InitChannelFromType(VLT_COMPRESSION_TRANSLATOR_GUID, nullptr, false);
  if (channel == nullptr) {
    body.CloseMemory();
    *error = "the compression translator is not installed";
    return false;
  }
  auto* translator = static_cast<Vco_TranslatorChannel*>(channel);
  VltFileSaver file(engine);
  bool written = file.OpenSaveFile(path.c_str(), false) &&
                 translator->WrapData(body.GetBuffer(), body.GetBufferSize(), &file);
  written = file.CloseSaveFile() && written;
  body.CloseMemory();
  delete channel;
  if (!written) *error = "the project file was not written";
  return written;
}
