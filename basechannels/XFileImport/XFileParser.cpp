/*
 * Reads the body of an X file from a token stream by recursive descent and records what it finds
 * in a RawFile. Run takes top-level objects one at a time. Each handler reads the object's header
 * with OpenObject, then its data in file order, then walks its nested objects with EachChild,
 * reading the templates it knows and skipping all others whole. Top-level materials are kept in
 * namedMaterials_ so that a later mesh can use them by reference, and depth_ limits how deeply
 * frames nest. Every error goes through the stream's Fail with a position in the body, and the
 * first one ends the parse.
 */
#include "XFileParser.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace xfile {
namespace {

// Frames nest in frames; a file could nest them until the stack runs out.
constexpr int kMaxDepth = 256;

// Values per key of each AnimationKey type: rotation, scale, position, and two matrix forms.
constexpr uint32_t kKeyValues[] = {4, 3, 3, 16, 16};

// Storage is reserved for at most this much of what a count claims; beyond it a list grows only
// as its elements really arrive, so a lying count cannot make a huge allocation.
size_t Capped(uint32_t count, size_t cap) { return std::min<size_t>(count, cap); }

class Parser {
 public:
  // Keeps references, so the stream and the file must outlive the parser.
  Parser(TokenStream* tokens, RawFile* file) : t_(*tokens), f_(*file) {}

  bool Run() {
    for (;;) {
      Token token;
      if (!NextData(&token)) return false;
      if (token.kind == TokenKind::End) return true;
      // Only a name can begin a top-level object; a stray brace or number fails here.
      if (token.kind != TokenKind::Name) return t_.Fail(token.where, "expected an object");
      if (!TopObject(token)) return false;
    }
  }

 private:
  // ------------------------------------------------------------------ tokens
  bool NextData(Token* token) {
    do {
      if (!t_.Next(token)) return false;
    } while (token->kind == TokenKind::Separator);
    return true;
  }

  // A whole number of at least 0; `where` gets its place in the body, for later messages.
  bool Count(uint32_t* value, const char* what, size_t* where = nullptr) {
    Token token;
    if (!NextData(&token)) return false;
    if (where != nullptr) *where = token.where;
    const bool number = token.kind == TokenKind::Integer || token.kind == TokenKind::Float;
    // Whole floats are accepted too. For example, 3.0 gives 3, while 3.5, -1 and NaN (which fails
    // the >= 0 test) are rejected, as is anything above the 32-bit limit.
    if (!number || !(token.number >= 0) || token.number > 4294967295.0 ||
        token.number != std::floor(token.number)) {
      return t_.Fail(token.where, std::string("expected ") + what);
    }
    *value = static_cast<uint32_t>(token.number);
    return true;
  }

  bool Float(float* value) {
    Token token;
    if (!NextData(&token)) return false;
    if (token.kind != TokenKind::Integer && token.kind != TokenKind::Float) {
      return t_.Fail(token.where, "expected a number");
    }
    *value = static_cast<float>(token.number);
    return true;
  }

  bool Floats(float* out, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      if (!Float(out + i)) return false;
    }
    return true;
  }

  bool String(std::string* value) {
    Token token;
    if (!NextData(&token)) return false;
    // A bare name counts as a string as well.
    if (token.kind != TokenKind::String && token.kind != TokenKind::Name) {
      return t_.Fail(token.where, "expected a string");
    }
    value->assign(token.text);
    return true;
  }

  // ------------------------------------------------------------------ object structure
  // After an object's template name: an optional name, an optional GUID, then '{'.
  bool OpenObject(const Token& type, std::string* name) {
    Token token;
    // Uses Next, not NextData, so nothing may come between the template name and the brace except
    // an optional name and an optional GUID, as in "Frame Hip {".
    if (!t_.Next(&token)) return false;
    if (token.kind == TokenKind::Name) {
      name->assign(token.text);
      if (!t_.Next(&token)) return false;
    }
    if (token.kind == TokenKind::Guid && !t_.Next(&token)) return false;
    if (token.kind != TokenKind::OpenBrace) {
      return t_.Fail(token.where, "expected { after " + std::string(type.text));
    }
    return true;
  }

  // Passes over the rest of an object whose '{' has been read, nested objects included.
  bool SkipRest() {
    size_t open = 1;
    while (open > 0) {
      Token token;
      if (!t_.Next(&token)) return false;
      // Reaching the end with braces still open fails instead of looping.
      if (token.kind == TokenKind::End) return t_.Fail(token.where, "object not closed");
      if (token.kind == TokenKind::OpenBrace) ++open;
      if (token.kind == TokenKind::CloseBrace) --open;
    }
    return true;
  }

  bool SkipObject(const Token& type) {
    std::string name;
    return OpenObject(type, &name) && SkipRest();
  }

  // The next nested object's template name in `type`, a reference's name in `reference`
  // (type.kind is OpenBrace then), or `done` at the object's '}'.
  bool NextChild(Token* type, std::string* reference, bool* done) {
    *done = false;
    if (!NextData(type)) return false;
    // A reference child has the form { name }, { GUID } or both; the braces are consumed here, so
    // callers never skip it.
    if (type->kind == TokenKind::CloseBrace) {
      *done = true;
      return true;
    }
    if (type->kind == TokenKind::Name) return true;
    if (type->kind == TokenKind::End) return t_.Fail(type->where, "object not closed");
    if (type->kind != TokenKind::OpenBrace) {
      return t_.Fail(type->where, "expected an object or }");
    }
    reference->clear();
    for (;;) {
      Token token;
      if (!NextData(&token)) return false;
      if (token.kind == TokenKind::CloseBrace) return true;
      if (token.kind == TokenKind::Name) {
        // With more than one name inside the braces, the last one is kept.
        reference->assign(token.text);
      } else if (token.kind != TokenKind::Guid) {
        return t_.Fail(token.where, "malformed reference");
      }
    }
  }

  // Children of an object this reader does not look into beyond its data: skipped whole.
  bool SkipChildren() {
    return EachChild([&](const Token& child, const std::string&) {
      // Reference children are already consumed, so only named objects need skipping.
      return child.kind != TokenKind::Name || SkipObject(child);
    });
  }

  // Calls `visit`(child, reference) for every nested object (child.kind Name: the template;
  // OpenBrace: a reference, named by `reference`) up to the object's '}'.
  template <typename Visit>
  bool EachChild(Visit visit) {
    for (;;) {
      Token child;
      std::string reference;
      bool done = false;
      if (!NextChild(&child, &reference, &done)) return false;
      if (done) return true;
      // A visitor's false stops the walk and fails the object.
      if (!visit(child, reference)) return false;
    }
  }

  bool Enter(const Token& at) {
    // Counted only for frames, which are the objects that recurse; Frame lowers it again after its
    // children have been read.
    if (++depth_ > kMaxDepth) return t_.Fail(at.where, "objects nested too deep");
    return true;
  }

  // ------------------------------------------------------------------ templates
  bool TopObject(const Token& type) {
    if (type.text == "template") return Template(type);
    if (type.text == "Frame") return Frame(type, -1);
    // A mesh at the top level hangs from no frame.
    if (type.text == "Mesh") return MeshObject(type, -1);
    if (type.text == "AnimationSet") return AnimationSetObject(type);
    if (type.text == "AnimTicksPerSecond") return TicksPerSecond(type);
    if (type.text == "Material") {
      std::string name;
      Material material;
      if (!MaterialObject(type, &name, &material)) return false;
      // Stored under its own name, possibly empty, so that material lists read later can find it
      // by reference.
      namedMaterials_.emplace_back(std::move(name), std::move(material));
      return true;
    }
    return SkipObject(type);
  }

  bool Template(const Token& keyword) {
    Token token;
    if (!t_.Next(&token)) return false;
    // Template declarations carry no data for the import and are skipped whole after their name
    // and brace.
    if (token.kind != TokenKind::Name) return t_.Fail(token.where, "expected a template name");
    if (!t_.Next(&token)) return false;
    if (token.kind != TokenKind::OpenBrace) {
      return t_.Fail(token.where, "expected { after template " + std::string(keyword.text));
    }
    return SkipRest();
  }

  bool TicksPerSecond(const Token& type) {
    std::string name;
    uint32_t ticks = 0;
    if (!OpenObject(type, &name) || !Count(&ticks, "ticks per second")) return false;
    // A later AnimTicksPerSecond overrides an earlier one; a 0 is stored and then fails the parse.
    f_.ticksPerSecond = ticks;
    if (ticks == 0) return t_.Fail(type.where, "AnimTicksPerSecond is 0");
    return SkipChildren();
  }

  bool Frame(const Token& type, int parent) {
    if (!Enter(type)) return false;
    xfile::Frame frame;
    if (!OpenObject(type, &frame.name)) return false;
    frame.parent = parent;
    const int index = static_cast<int>(f_.frames.size());
    // The frame is stored before its children are read, so that nested frames can name it as their
    // parent. The result is depth-first order, with every parent before its children.
    f_.frames.push_back(std::move(frame));
    const bool children = EachChild([&](const Token& child, const std::string&) {
      if (child.kind != TokenKind::Name) return true;
      bool ok;
      if (child.text == "FrameTransformMatrix") {
        std::string name;
        Matrix matrix;
        ok = OpenObject(child, &name) && Floats(matrix.m, 16) && SkipChildren();
        // Reached through index rather than a reference, because nested frames append to f_.frames
        // and may move it. With several transforms, the last one wins.
        f_.frames[index].transform = matrix;
      } else if (child.text == "Frame") {
        ok = Frame(child, index);
      } else if (child.text == "Mesh") {
        ok = MeshObject(child, index);
      } else {
        ok = SkipObject(child);
      }
      return ok;
    });
    if (!children) return false;
    --depth_;
    return true;
  }

  // ------------------------------------------------------------------ meshes
  // Faces as the file gives them: corners of every face, and where each face starts.
  struct Faces {
    std::vector<uint32_t> corners;
    // start[f] to start[f + 1] spans face f's corners: a triangle and a quad give start {0, 3, 7},
    // and Count() is 2.
    std::vector<uint32_t> start{0};
    size_t Count() const { return start.size() - 1; }
  };

  bool ReadFaces(Faces* faces, uint32_t indexLimit, const char* what) {
    uint32_t count = 0;
    if (!Count(&count, "a face count")) return false;
    faces->start.reserve(Capped(count, 1 << 20) + 1);
    for (uint32_t f = 0; f < count; ++f) {
      uint32_t corners = 0;
      if (!Count(&corners, "a face's corner count")) return false;
      for (uint32_t c = 0; c < corners; ++c) {
        size_t at = 0;
        uint32_t index = 0;
        if (!Count(&index, "an index", &at)) return false;
        // Each index is checked against the list it refers to, and the message points at the index
        // itself.
        if (index >= indexLimit) return t_.Fail(at, std::string(what) + " index out of range");
        faces->corners.push_back(index);
      }
      // A face with zero corners is kept and later yields no triangles.
      faces->start.push_back(static_cast<uint32_t>(faces->corners.size()));
    }
    return true;
  }

  bool MeshObject(const Token& type, int frame) {
    RawMesh raw;
    raw.where = type.where;
    Mesh& mesh = raw.mesh;
    mesh.frame = frame;
    if (!OpenObject(type, &mesh.name)) return false;
    uint32_t vertices = 0;
    if (!Count(&vertices, "a vertex count")) return false;
    mesh.positions.reserve(Capped(vertices, 1 << 20) * 3);
    for (uint32_t v = 0; v < vertices; ++v) {
      float p[3] = {};
      if (!Floats(p, 3)) return false;
      mesh.positions.insert(mesh.positions.end(), p, p + 3);
    }
    Faces faces;
    if (!ReadFaces(&faces, vertices, "vertex")) return false;
    // Polygons become fans of triangles; remember which triangles each face became.
    std::vector<uint32_t> faceTriangles(faces.Count() + 1, 0);
    for (size_t f = 0; f < faces.Count(); ++f) {
      const uint32_t first = faces.start[f];
      for (uint32_t c = first + 2; c < faces.start[f + 1]; ++c) {
        // Each polygon becomes a fan around its first corner: corners a, b, c, d give (a, b, c)
        // and (a, c, d), and a face with fewer than 3 corners gives none.
        const uint32_t triangle[3] = {faces.corners[first], faces.corners[c - 1], faces.corners[c]};
        mesh.triangles.insert(mesh.triangles.end(), triangle, triangle + 3);
      }
      // faceTriangles[f] to faceTriangles[f + 1] is face f's triangle range: a triangle and a quad
      // give {0, 1, 3}.
      faceTriangles[f + 1] = static_cast<uint32_t>(mesh.triangles.size() / 3);
    }
    const bool children = EachChild([&](const Token& child, const std::string&) {
      if (child.kind != TokenKind::Name) return true;
      bool ok;
      if (child.text == "MeshNormals") {
        ok = Normals(child, faces, &mesh);
      } else if (child.text == "MeshTextureCoords") {
        ok = TextureCoords(child, &mesh);
      } else if (child.text == "MeshMaterialList") {
        ok = MaterialList(child, faceTriangles, &mesh);
      } else if (child.text == "SkinWeights") {
        ok = Skin(child, &raw);
      } else {
        ok = SkipObject(child);  // XSkinMeshHeader among them: the weights say it all
      }
      return ok;
    });
    if (!children) return false;
    // The mesh is stored only once all its children have been read.
    f_.meshes.push_back(std::move(raw));
    return true;
  }

  bool Normals(const Token& type, const Faces& faces, Mesh* mesh) {
    std::string name;
    uint32_t count = 0;
    if (!OpenObject(type, &name) || !Count(&count, "a normal count")) return false;
    std::vector<float> normals;
    normals.reserve(Capped(count, 1 << 20) * 3);
    for (uint32_t n = 0; n < count; ++n) {
      float v[3] = {};
      if (!Floats(v, 3)) return false;
      normals.insert(normals.end(), v, v + 3);
    }
    Faces normalFaces;
    if (!ReadFaces(&normalFaces, count, "normal") || !SkipChildren()) return false;
    // Normal faces must have the same corner count as the mesh faces, face by face. Otherwise the
    // normals are dropped with a warning, and the parse goes on.
    if (normalFaces.start != faces.start) {
      f_.warnings.push_back(t_.Where(type.where) + ": normals do not match the faces; ignored");
      return true;
    }
    // One normal per vertex: a vertex shared by faces with different normals keeps the last.
    mesh->normals.assign(mesh->positions.size(), 0.0f);
    for (size_t c = 0; c < faces.corners.size(); ++c) {
      // Both indices were range-checked by ReadFaces, so the copy stays inside both arrays.
      std::copy_n(&normals[normalFaces.corners[c] * 3], 3, &mesh->normals[faces.corners[c] * 3]);
    }
    return true;
  }

  bool TextureCoords(const Token& type, Mesh* mesh) {
    std::string name;
    uint32_t count = 0;
    if (!OpenObject(type, &name) || !Count(&count, "a coordinate count")) return false;
    std::vector<float> coords;
    coords.reserve(Capped(count, 1 << 20) * 2);
    for (uint32_t n = 0; n < count; ++n) {
      float v[2] = {};
      if (!Floats(v, 2)) return false;
      coords.insert(coords.end(), v, v + 2);
    }
    if (!SkipChildren()) return false;
    // Coordinates must come one per vertex; any other count is dropped with a warning instead of
    // failing.
    if (count != mesh->VertexCount()) {
      f_.warnings.push_back(t_.Where(type.where) +
                            ": texture coordinates do not match the vertices; ignored");
      return true;
    }
    mesh->texCoords = std::move(coords);
    return true;
  }

  bool MaterialList(const Token& type, const std::vector<uint32_t>& faceTriangles, Mesh* mesh) {
    std::string name;
    uint32_t materials = 0, indexCount = 0;
    if (!OpenObject(type, &name) || !Count(&materials, "a material count") ||
        !Count(&indexCount, "a face index count")) {
      return false;
    }
    std::vector<uint32_t> faceMaterial;
    faceMaterial.reserve(Capped(indexCount, 1 << 20));
    for (uint32_t i = 0; i < indexCount; ++i) {
      size_t at = 0;
      uint32_t index = 0;
      if (!Count(&index, "a material index", &at)) return false;
      // Indices are checked against the stated count, which the resize below makes the list's real
      // size.
      if (index >= materials) return t_.Fail(at, "material index out of range");
      faceMaterial.push_back(index);
    }
    const bool children = EachChild([&](const Token& child, const std::string& reference) {
      if (child.kind == TokenKind::OpenBrace) {
        // Searches only top-level materials read so far, so a referenced material must come
        // earlier in the file. With duplicate names, the first match wins.
        auto found = std::find_if(namedMaterials_.begin(), namedMaterials_.end(),
                                  [&](const auto& m) { return m.first == reference; });
        if (found == namedMaterials_.end()) {
          f_.warnings.push_back(t_.Where(child.where) + ": no material named " + reference);
          // An unknown reference still takes a slot, holding a default material, so the indices of
          // the materials after it stay in place.
          mesh->materials.emplace_back();
        } else {
          mesh->materials.push_back(found->second);
        }
      } else if (child.text == "Material") {
        std::string materialName;
        Material material;
        if (!MaterialObject(child, &materialName, &material)) return false;
        mesh->materials.push_back(std::move(material));
      } else if (!SkipObject(child)) {
        return false;
      }
      return true;
    });
    if (!children) return false;
    // Materials beyond the stated count are dropped, and missing ones are filled with defaults.
    mesh->materials.resize(materials);
    // Fewer indices than faces: the last index goes on for the remaining faces.
    const size_t faceCount = faceTriangles.size() - 1;
    // With no indices or no faces, triangleMaterials stays empty, meaning no per-triangle
    // materials.
    if (faceMaterial.empty() || faceCount == 0) return true;
    mesh->triangleMaterials.assign(mesh->triangles.size() / 3, 0);
    for (size_t f = 0; f < faceCount; ++f) {
      // When there are fewer indices than faces, the last one repeats: 3 faces with indices {2, 0}
      // get 2, 0 and 0.
      const uint32_t material = faceMaterial[std::min(f, faceMaterial.size() - 1)];
      std::fill(mesh->triangleMaterials.begin() + faceTriangles[f],
                mesh->triangleMaterials.begin() + faceTriangles[f + 1], material);
    }
    return true;
  }

  bool MaterialObject(const Token& type, std::string* name, Material* material) {
    // Reads the 11 numbers in file order: 4 of diffuse, 1 of power, 3 of specular and 3 of
    // emissive.
    if (!OpenObject(type, name) || !Floats(material->diffuse, 4) || !Float(&material->power) ||
        !Floats(material->specular, 3) || !Floats(material->emissive, 3)) {
      return false;
    }
    return EachChild([&](const Token& child, const std::string&) {
      if (child.kind != TokenKind::Name) return true;
      // Both spellings of the texture template are accepted; with several, the last texture wins.
      if (child.text == "TextureFilename" || child.text == "TextureFileName") {
        std::string textureName;
        if (!OpenObject(child, &textureName) || !String(&material->texture) || !SkipChildren()) {
          return false;
        }
      } else if (!SkipObject(child)) {
        return false;
      }
      return true;
    });
  }

  bool Skin(const Token& type, RawMesh* raw) {
    std::string name, frame;
    uint32_t count = 0;
    // The frame is kept as a name here, not an index, and is stored in skinFrames beside the
    // weights.
    if (!OpenObject(type, &name) || !String(&frame) || !Count(&count, "a weight count")) {
      return false;
    }
    SkinWeights skin;
    skin.vertices.reserve(Capped(count, 1 << 20));
    for (uint32_t i = 0; i < count; ++i) {
      size_t at = 0;
      uint32_t vertex = 0;
      if (!Count(&vertex, "a vertex index", &at)) return false;
      // Checked against the vertices already read, which always come before a mesh's children.
      if (vertex >= raw->mesh.VertexCount()) return t_.Fail(at, "skin vertex index out of range");
      skin.vertices.push_back(vertex);
    }
    skin.weights.resize(skin.vertices.size());
    // One weight per listed vertex, then the 16 numbers of the offset matrix.
    if (!Floats(skin.weights.data(), skin.weights.size()) || !Floats(skin.offset.m, 16) ||
        !SkipChildren()) {
      return false;
    }
    raw->mesh.skin.push_back(std::move(skin));
    // Pushed together with the weights, so skinFrames[i] names the frame of skin[i].
    raw->skinFrames.push_back(std::move(frame));
    return true;
  }

  // ------------------------------------------------------------------ animation
  bool AnimationSetObject(const Token& type) {
    RawAnimationSet set;
    if (!OpenObject(type, &set.name)) return false;
    const bool children = EachChild([&](const Token& child, const std::string&) {
      if (child.kind != TokenKind::Name) return true;
      // Only Animation objects are read; anything else in a set is skipped.
      const bool ok = child.text == "Animation" ? Animation(child, &set) : SkipObject(child);
      return ok;
    });
    if (!children) return false;
    f_.sets.push_back(std::move(set));
    return true;
  }

  bool Animation(const Token& type, RawAnimationSet* set) {
    RawAnimation animation;
    animation.where = type.where;
    std::string name;
    if (!OpenObject(type, &name)) return false;
    const bool children = EachChild([&](const Token& child, const std::string& reference) {
      bool ok = true;
      if (child.kind == TokenKind::OpenBrace) {
        // A reference names the animated frame; with several, the last one counts.
        animation.frameName = reference;
      } else if (child.text == "AnimationKey") {
        ok = Keys(child, &animation.keys);
      } else if (child.text == "AnimationOptions") {
        std::string optionsName;
        uint32_t closed = 0, quality = 0;
        ok = OpenObject(child, &optionsName) && Count(&closed, "open or closed") &&
             Count(&quality, "position quality") && SkipChildren();
        // The setting applies to the whole set, so the last AnimationOptions read decides it. The
        // quality value is read and then dropped.
        set->looping = closed != 0;
      } else {
        ok = SkipObject(child);
      }
      return ok;
    });
    if (!children) return false;
    set->animations.push_back(std::move(animation));
    return true;
  }

  template <int N>
  bool KeyList(uint32_t count, uint32_t type, std::vector<Key<N>>* keys) {
    // Clearing means a second AnimationKey of the same type replaces the earlier keys rather than
    // adding to them.
    keys->clear();
    keys->reserve(Capped(count, 1 << 20));
    for (uint32_t k = 0; k < count; ++k) {
      Key<N> key;
      uint32_t time = 0, values = 0;
      size_t at = 0;
      if (!Count(&time, "a key time", &at) || !Count(&values, "a value count")) return false;
      if (values != kKeyValues[type]) {
        return t_.Fail(at, "key of type " + std::to_string(type) + " with " +
                               std::to_string(values) + " values");
      }
      // The time is stored as read, without any conversion.
      key.ticks = time;
      // N equals the count just checked: 4, 3, 3, 16 and 16 for the five types.
      if (!Floats(key.value, N)) return false;
      keys->push_back(key);
    }
    return true;
  }

  bool Keys(const Token& type, Track* track) {
    std::string name;
    uint32_t keyType = 0, count = 0;
    if (!OpenObject(type, &name)) return false;
    size_t at = 0;
    if (!Count(&keyType, "a key type", &at) || !Count(&count, "a key count")) return false;
    bool ok;
    switch (keyType) {
      case 0:
        ok = KeyList(count, keyType, &track->rotation);
        // Stored w, x, y, z, as the rotation of column vectors; kept x, y, z, w for row vectors,
        // which is its conjugate. Only so do a character's bind keys reproduce the transforms of
        // its own frames.
        for (RotationKey& key : track->rotation) {
          // For example, a stored (w, x, y, z) of (0.7071, 0.7071, 0, 0) becomes (-0.7071, -0, -0,
          // 0.7071).
          const float w = key.value[0];
          key.value[0] = -key.value[1];
          key.value[1] = -key.value[2];
          key.value[2] = -key.value[3];
          key.value[3] = w;
        }
        break;
      case 1:
        ok = KeyList(count, keyType, &track->scale);
        break;
      case 2:
        ok = KeyList(count, keyType, &track->position);
        break;
      case 3:
      case 4:
        // Both matrix key types share one list.
        ok = KeyList(count, keyType, &track->matrix);
        break;
      default:
        // Types above 4 fail before they could index kKeyValues.
        return t_.Fail(at, "unknown key type " + std::to_string(keyType));
    }
    return ok && SkipChildren();
  }

  TokenStream& t_;
  RawFile& f_;
  // Filled only by top-level Material objects and read by material lists.
  std::vector<std::pair<std::string, Material>> namedMaterials_;
  // Incremented on entering each frame and decremented on leaving it.
  int depth_ = 0;
};

}  // namespace

// A new parser each call, so named materials and depth never carry over from one body to the next.
bool ParseBody(TokenStream* tokens, RawFile* file) { return Parser(tokens, file).Run(); }

}  // namespace xfile
