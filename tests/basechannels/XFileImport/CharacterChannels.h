// What tests of the X file import channel, the skinned character and the object data channel
// add to the base channel fixture: their plug-ins registered, and the build's plug-in folder
// first on the search path.
#pragma once

#include <string>

#include "BaseChannelFixture.h"
#include "Vco_DX8_ObjectDataChannel.h"
#include "Vco_DX8_SkinnedCharacter.h"
#include "Vco_XFileImportChannel.h"

namespace basetest {

inline void RegisterCharacterChannels(EngineInterface* engine) {
  // Every engine start puts its own (empty) plug-in folders in front of the search path; the
  // build's plug-in folder goes back in front, so that a long run of tests does not push it out
  // of reach.
  const std::string channels = vplat::executableDir() + vplat::pathSeparator() + "channels";
  std::string path;
  vplat::getEnv("PATH", path);
  vplat::setEnv("PATH", (channels + vplat::pathListSeparator() + path).c_str());
  Register(engine, VCO_XFILEIMPORT_GUID, "7D2E4B19-3A58-4C6F-9E21-B04D8A6F3C75.dll");
  Register(engine, VCO_SKINNEDCHARACTER_GUID, "E41B7C2D-9F36-4A85-B0D7-3C5E28A1F964.dll");
  Register(engine, VCO_OBJECTDATA_GUID, "0A6D3F58-C2B1-47E9-8F4A-91D7E6B3C215.dll");
}

}  // namespace basetest
