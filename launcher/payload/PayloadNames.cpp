/*
 * Builds item names from fixed stems plus the platform's module or program ending, so the same
 * code names the files on each platform. BaseFiles returns the engine, four channel modules and
 * the start project in the order they are written.
 */
#include "PayloadNames.h"

#include "platform/Platform.h"

namespace payload_names {

std::string Engine() { return std::string("Vexilon.") + vplat::moduleExtension(); }
std::string Viewer() { return std::string("LumenViewer") + vplat::programExtension(); }
std::string Uninstaller() { return std::string("LmrUnInst") + vplat::programExtension(); }

std::string SaverExtension() {
#if defined(_WIN32)
  return ".scr";
#else
  return std::string();
#endif
}
std::string SaverHost() { return "LmrSvr" + SaverExtension(); }
std::string VisPlugin() { return std::string("WinAmp.") + vplat::moduleExtension(); }

std::string Module(const char* folder, const char* name) {
  return std::string(folder) + vplat::pathSeparator() + name + "." + vplat::moduleExtension();
}

std::vector<std::string> BaseFiles() {
  // The fifth module's stem is the same value as kCompressionTranslator in PayloadWriter.cpp,
  // written as text.
  return {Engine(),
          Module("channels", "FileSaver"),
          Module("channels", "Directory"),
          Module("channels", "FileLoader"),
          Module("channels", "51D0E7A3-96BC-4F2E-B478-0A3C6E9D12F4"),
          kStartProject};
}

}  // namespace payload_names
