/*
 * Finds what a project needs carried, without running an engine. The project file is decoded with
 * the inspector, and then its tagged nodes and named fields are searched. Group files are followed
 * from the start group through each group's targetPath fields. Channel types map to plug-in files
 * through the installation's channels.lst, with a fallback name, and support library names map to
 * the "3rd" folder. The first file that is missing or cannot be decoded stops the collection and
 * sets error.
 */
#include "ProjectCollector.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>

#include "Inspector.h"
#include "payload/PayloadFormat.h"
#include "platform/Platform.h"

namespace {

// A missing field gives an empty string, and a stored text is cut at its first NUL byte.
std::string TextField(const vinspect::InspectNode& node, const char* name) {
  const vinspect::InspectField* f = node.FindField(name);
  if (f == nullptr) return std::string();
  std::string text = f->text;
  const size_t zero = text.find('\0');
  return zero == std::string::npos ? text : text.substr(0, zero);
}

// Every node below root (root included) with that tag, in file order.
void FindTagged(const vinspect::InspectNode& node, const char* tag,
                std::vector<const vinspect::InspectNode*>& found) {
  if (node.tag_ == tag) found.push_back(&node);
  for (const vinspect::InspectNode& child : node.children_) FindTagged(child, tag, found);
}

// Every value of the named field below root.
void FindFields(const vinspect::InspectNode& node, const char* name,
                std::vector<std::string>& found) {
  // Empty values are not collected, so a blank targetPath adds no group.
  const std::string text = TextField(node, name);
  if (node.FindField(name) != nullptr && !text.empty()) found.push_back(text);
  for (const vinspect::InspectNode& child : node.children_) FindFields(child, name, found);
}

bool Decode(const std::vector<uint8_t>& bytes, vinspect::InspectResult& result,
            const std::string& path, std::string& error) {
  vinspect::Inspector inspector;
  result = inspector.Inspect(bytes.data(), bytes.size());
  // A result that is only partly decoded is refused as well. Its message differs from that of a
  // decode error.
  if (!result.ok || result.incomplete) {
    error = path + ": " + (result.ok ? "cannot be decoded" : result.ErrorText());
    return false;
  }
  return true;
}

std::string Join(const std::string& folder, const std::string& name) {
  // Unlike the packer's Join, an empty folder leaves the name unchanged, so a project given
  // without a folder reads its groups from the working folder.
  if (folder.empty()) return name;
  return folder + vplat::pathSeparator() + name;
}

std::string LastComponent(const std::string& path) {
  const size_t sep = path.find_last_of("/\\");
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

// The plug-in file of each type the installation's registry cache lists.
std::map<std::string, std::string> ReadChannelList(const std::string& installDir) {
  std::map<std::string, std::string> files;
  std::vector<uint8_t> bytes;
  // Without a channels.lst the map is empty, and every channel type falls back to the file named
  // after it.
  if (!vplat::readFile(Join(installDir, "channels.lst").c_str(), bytes)) return files;
  vinspect::Inspector inspector;
  const vinspect::InspectResult result = inspector.Inspect(bytes.data(), bytes.size());
  for (const vinspect::InspectNode& item : result.root.children_) {
    std::vector<std::string> guids;
    FindFields(item, "typeGuid", guids);
    std::vector<const vinspect::InspectNode*> names;
    FindTagged(item, "C1FN", names);
    // From each top-level item, the first typeGuid and the last path component of the first C1FN
    // value are used. A later item with the same GUID replaces the earlier file.
    if (!guids.empty() && !names.empty())
      files[guids.front()] = LastComponent(TextField(*names.front(), "value"));
  }
  return files;
}

}  // namespace

bool CollectProject(const std::string& installDir, const std::string& projectPath,
                    ProjectContents& contents, std::string& error) {
  if (!vplat::readFile(projectPath.c_str(), contents.project)) {
    error = projectPath + ": cannot be read";
    return false;
  }
  vinspect::InspectResult project;
  if (!Decode(contents.project, project, projectPath, error)) return false;
  const size_t sep = projectPath.find_last_of("/\\");
  const std::string projectFolder = sep == std::string::npos ? "" : projectPath.substr(0, sep);

  // Groups: the start group, then whatever the public calls of the groups reached so far name.
  std::vector<const vinspect::InspectNode*> nodes;
  FindTagged(project.root, "LSGR", nodes);
  if (nodes.empty() || TextField(*nodes.front(), "value").empty()) {
    error = projectPath + ": names no start group";
    return false;
  }
  // The pending list is worked from its back, so groups are visited depth-first.
  std::vector<std::string> pending = {TextField(*nodes.front(), "value")};
  std::set<std::string> seen;
  while (!pending.empty()) {
    const std::string name = pending.back();
    pending.pop_back();
    std::string key = name;
    // Names are compared without case, so "Main.grp" and "main.grp" are read once, and groupFiles
    // keeps whichever spelling came first.
    std::transform(key.begin(), key.end(), key.begin(), ::tolower);
    if (!seen.insert(key).second) continue;
    // Checked before the read, so no file outside the project's folder is opened.
    if (!vpayload::NameStaysInside(name.c_str())) {
      error = name + ": a group outside the project's folder cannot be packed";
      return false;
    }
    std::vector<uint8_t> bytes;
    const std::string path = Join(projectFolder, name);
    if (!vplat::readFile(path.c_str(), bytes)) {
      error = path + ": group file cannot be read";
      return false;
    }
    contents.groupFiles.push_back(name);
    vinspect::InspectResult group;
    if (!Decode(bytes, group, path, error)) return false;
    std::vector<std::string> targets;
    FindFields(group.root, "targetPath", targets);
    // Targets are pushed even when already seen, and the seen check at the top of the loop drops
    // them.
    for (const std::string& target : targets) pending.push_back(target);
  }

  // Channel plug-ins by type, through the registry cache; a plug-in named after its type is
  // taken when the cache does not list it.
  const std::map<std::string, std::string> registry = ReadChannelList(installDir);
  nodes.clear();
  FindTagged(project.root, "LNDB", nodes);
  for (const vinspect::InspectNode* node : nodes) {
    const vinspect::InspectField* guid = node->FindField("value");
    if (guid == nullptr) continue;
    auto found = registry.find(guid->text);
    const std::string file =
        found != registry.end() ? found->second : guid->text + "." + vplat::moduleExtension();
    const std::string relative = std::string("channels") + vplat::pathSeparator() + file;
    if (!vplat::fileExists(Join(installDir, relative).c_str())) {
      error = "the plug-in of channel type " + guid->text + " is not in " + installDir;
      return false;
    }
    // Several LNDB nodes may name one type, but each plug-in is carried once, in first-seen order.
    if (std::find(contents.channelFiles.begin(), contents.channelFiles.end(), relative) ==
        contents.channelFiles.end())
      contents.channelFiles.push_back(relative);
  }
  nodes.clear();
  FindTagged(project.root, "LDDF", nodes);
  for (const vinspect::InspectNode* node : nodes) {
    const std::string name = TextField(*node, "value");
    // Blank library entries are skipped, and a name must stay inside "3rd" and exist there.
    if (name.empty()) continue;
    const std::string relative = std::string("3rd") + vplat::pathSeparator() + name;
    if (!vpayload::NameStaysInside(name.c_str()) ||
        !vplat::fileExists(Join(installDir, relative).c_str())) {
      error = "the support library " + name + " is not in " + Join(installDir, "3rd");
      return false;
    }
    contents.libraries.push_back(relative);
  }
  return true;
}
