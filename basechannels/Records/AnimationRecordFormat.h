// The stored records of the animation base channels, written after the engine block of each
// channel: their tags and the byte layout of every block, in one place for the plug-ins that
// write and read them and the inspector that decodes them. Every value is little-endian;
// floats are stored as their 32-bit patterns.
#pragma once

#include <cstddef>
#include <cstdint>

namespace animrecord {

// How one field of a block is stored.
enum class FieldKind : uint8_t { Float, U32, I32, Byte };

// One named field of an entry; entries are packed field after field in this order with no padding,
// so an I32 may follow a Byte at any offset.
struct Field {
  const char* name;
  FieldKind kind;
};

// Byte takes 1; Float, U32 and I32 are all stored as 32-bit values and take 4.
constexpr size_t FieldSize(FieldKind kind) { return kind == FieldKind::Byte ? 1 : 4; }

// A block of fixed-size entries: once (the block holds exactly one entry) or repeated (any
// whole number of entries, possibly none); or a zero-terminated text.
struct BlockLayout {
  // Tag the block is stored under; every tag below has four characters.
  const char* tag;
  const char* label;
  // True when the entry count follows from the block's size, which must then be a whole multiple
  // of the entry size; zero bytes means no entries.
  bool repeated;
  // True for a zero-terminated text block, which has no fields: Text leaves repeated false, fields
  // null and fieldCount zero.
  bool text;
  // Points at a static field array such as kBoneFields, which the layout does not own; fieldCount
  // is that array's length.
  const Field* fields;
  size_t fieldCount;
};

// Taking the array by reference makes N come from the array itself, so the count can never
// disagree with the fields listed.
template <size_t N>
constexpr BlockLayout Once(const char* tag, const char* label, const Field (&fields)[N]) {
  return BlockLayout{tag, label, false, false, fields, N};
}
// Same as Once, but the block may hold any whole number of entries.
template <size_t N>
constexpr BlockLayout Repeated(const char* tag, const char* label, const Field (&fields)[N]) {
  return BlockLayout{tag, label, true, false, fields, N};
}
// A text layout has no entry size; its block is one zero-terminated string.
constexpr BlockLayout Text(const char* tag, const char* label) {
  return BlockLayout{tag, label, false, true, nullptr, 0};
}

// Plain sum of the field sizes, e.g. kBoneFields is 4 (I32) + 1 + 1 = 6; being constexpr, the
// sizes below are compile-time constants.
template <size_t N>
constexpr size_t EntrySize(const Field (&fields)[N]) {
  size_t size = 0;
  for (const Field& f : fields) size += FieldSize(f.kind);
  return size;
}

// ---------------------------------------------------------------- matrix interpolate set
// "MISP" once; then per bone "MIBN", "MIBF", "MIKR", "MIKS", "MIKP", "MIKM" in that order.
constexpr Field kSetPlayFields[] = {
    {"startFrame", FieldKind::Float},       {"endFrame", FieldKind::Float},
    {"timeScale", FieldKind::Float},        {"timeShift", FieldKind::Float},
    {"currentFrame", FieldKind::Float},     {"looping", FieldKind::Byte},
    {"linearCalculation", FieldKind::Byte}, {"localChild", FieldKind::Byte}};
// A parent index stored signed, then two single-byte flags.
constexpr Field kBoneFields[] = {
    {"parent", FieldKind::I32}, {"dummy", FieldKind::Byte}, {"noMovement", FieldKind::Byte}};
// A tick, then a quaternion's four components: 4 + 4 * 4 = 20 bytes.
constexpr Field kRotationKeyFields[] = {{"tick", FieldKind::U32},
                                        {"x", FieldKind::Float},
                                        {"y", FieldKind::Float},
                                        {"z", FieldKind::Float},
                                        {"w", FieldKind::Float}};
// Shared by scale and position keys, which only their tags tell apart.
constexpr Field kVectorKeyFields[] = {{"tick", FieldKind::U32},
                                      {"x", FieldKind::Float},
                                      {"y", FieldKind::Float},
                                      {"z", FieldKind::Float}};
// A tick, then scale (3), rotation (4) and position (3) stored apart: 4 + 10 * 4 = 44 bytes.
constexpr Field kMatrixKeyFields[] = {
    {"tick", FieldKind::U32},        {"scaleX", FieldKind::Float},
    {"scaleY", FieldKind::Float},    {"scaleZ", FieldKind::Float},
    {"rotationX", FieldKind::Float}, {"rotationY", FieldKind::Float},
    {"rotationZ", FieldKind::Float}, {"rotationW", FieldKind::Float},
    {"positionX", FieldKind::Float}, {"positionY", FieldKind::Float},
    {"positionZ", FieldKind::Float}};

// Five 4-byte floats plus three flag bytes: 20 + 3.
constexpr size_t kSetPlaySize = EntrySize(kSetPlayFields);          // 23
constexpr size_t kBoneSize = EntrySize(kBoneFields);                // 6
constexpr size_t kRotationKeySize = EntrySize(kRotationKeyFields);  // 20
constexpr size_t kVectorKeySize = EntrySize(kVectorKeyFields);      // 16
constexpr size_t kMatrixKeySize = EntrySize(kMatrixKeyFields);      // 44

// One MISP entry per record; the six blocks after it repeat as a group for each bone.
constexpr BlockLayout kSetPlay = Once("MISP", "playing settings", kSetPlayFields);
constexpr BlockLayout kBoneName = Text("MIBN", "bone name");
constexpr BlockLayout kBone = Once("MIBF", "bone settings", kBoneFields);
constexpr BlockLayout kRotationKeys = Repeated("MIKR", "rotation keys", kRotationKeyFields);
constexpr BlockLayout kScaleKeys = Repeated("MIKS", "scale keys", kVectorKeyFields);
constexpr BlockLayout kPositionKeys = Repeated("MIKP", "position keys", kVectorKeyFields);
constexpr BlockLayout kMatrixKeys = Repeated("MIKM", "matrix keys (separated)", kMatrixKeyFields);

// ---------------------------------------------------------------- envelope
// "ENVD" once, then "ENVK".
constexpr Field kEnvelopeDefaultFields[] = {{"defaultValue", FieldKind::Float}};
// Each envelope key is a frame, a value and a linearity, all floats.
constexpr Field kEnvelopeKeyFields[] = {
    {"frame", FieldKind::Float}, {"value", FieldKind::Float}, {"linearity", FieldKind::Float}};
// 3 * 4 bytes; an ENVK block of 60 bytes holds 60 / 12 = 5 keys.
constexpr size_t kEnvelopeKeySize = EntrySize(kEnvelopeKeyFields);  // 12
constexpr BlockLayout kEnvelopeDefault = Once("ENVD", "default value", kEnvelopeDefaultFields);
constexpr BlockLayout kEnvelopeKeys = Repeated("ENVK", "keys", kEnvelopeKeyFields);

// ---------------------------------------------------------------- value
constexpr Field kValueFields[] = {{"value", FieldKind::Float}};
// The whole value record is this one block holding a single float.
constexpr BlockLayout kValue = Once("VALV", "value", kValueFields);

// ---------------------------------------------------------------- object data
// "ODMH" once, then "ODVP", "ODVN", "ODVT", "ODTR" (normals and texture coordinates empty when
// the mesh has none); then per skin bone "ODSB" and its "ODSW".
constexpr Field kMeshFields[] = {{"meshBone", FieldKind::I32},
                                 {"red", FieldKind::Float},
                                 {"green", FieldKind::Float},
                                 {"blue", FieldKind::Float},
                                 {"alpha", FieldKind::Float}};
// Used both for vertex positions and for vertex normals.
constexpr Field kPointFields[] = {
    {"x", FieldKind::Float}, {"y", FieldKind::Float}, {"z", FieldKind::Float}};
constexpr Field kTexCoordFields[] = {{"u", FieldKind::Float}, {"v", FieldKind::Float}};
// Three U32 vertex indices per triangle.
constexpr Field kTriangleFields[] = {
    {"a", FieldKind::U32}, {"b", FieldKind::U32}, {"c", FieldKind::U32}};
// A bone index, then a 4 x 4 offset matrix stored row by row from m11 to m44: 4 + 16 * 4 = 68
// bytes.
constexpr Field kSkinBoneFields[] = {
    {"bone", FieldKind::I32},  {"m11", FieldKind::Float}, {"m12", FieldKind::Float},
    {"m13", FieldKind::Float}, {"m14", FieldKind::Float}, {"m21", FieldKind::Float},
    {"m22", FieldKind::Float}, {"m23", FieldKind::Float}, {"m24", FieldKind::Float},
    {"m31", FieldKind::Float}, {"m32", FieldKind::Float}, {"m33", FieldKind::Float},
    {"m34", FieldKind::Float}, {"m41", FieldKind::Float}, {"m42", FieldKind::Float},
    {"m43", FieldKind::Float}, {"m44", FieldKind::Float}};
// A vertex index and its weight: 4 + 4 = 8 bytes.
constexpr Field kSkinWeightFields[] = {{"vertex", FieldKind::U32}, {"weight", FieldKind::Float}};

constexpr size_t kMeshSize = EntrySize(kMeshFields);              // 20
constexpr size_t kPointSize = EntrySize(kPointFields);            // 12
constexpr size_t kTexCoordSize = EntrySize(kTexCoordFields);      // 8
constexpr size_t kTriangleSize = EntrySize(kTriangleFields);      // 12
constexpr size_t kSkinBoneSize = EntrySize(kSkinBoneFields);      // 68
// An ODSW block of 40 bytes holds 40 / 8 = 5 weights.
constexpr size_t kSkinWeightSize = EntrySize(kSkinWeightFields);  // 8

constexpr BlockLayout kMesh = Once("ODMH", "mesh", kMeshFields);
constexpr BlockLayout kPositions = Repeated("ODVP", "vertex positions", kPointFields);
constexpr BlockLayout kNormals = Repeated("ODVN", "vertex normals", kPointFields);
constexpr BlockLayout kTexCoords = Repeated("ODVT", "texture coordinates", kTexCoordFields);
constexpr BlockLayout kTriangles = Repeated("ODTR", "triangles", kTriangleFields);
constexpr BlockLayout kSkinBone = Once("ODSB", "skin bone and offset matrix", kSkinBoneFields);
constexpr BlockLayout kSkinWeights = Repeated("ODSW", "skin weights", kSkinWeightFields);

// ---------------------------------------------------------------- skinned character
// Per bone "SCBN" and "SCBF".
constexpr Field kCharacterBoneFields[] = {
    {"parent", FieldKind::I32}, {"m11", FieldKind::Float}, {"m12", FieldKind::Float},
    {"m13", FieldKind::Float},  {"m14", FieldKind::Float}, {"m21", FieldKind::Float},
    {"m22", FieldKind::Float},  {"m23", FieldKind::Float}, {"m24", FieldKind::Float},
    {"m31", FieldKind::Float},  {"m32", FieldKind::Float}, {"m33", FieldKind::Float},
    {"m34", FieldKind::Float},  {"m41", FieldKind::Float}, {"m42", FieldKind::Float},
    {"m43", FieldKind::Float},  {"m44", FieldKind::Float}};
// A parent index plus 16 bind-transform floats, 4 + 64 = 68 bytes, the same size as a skin bone
// entry.
constexpr size_t kCharacterBoneSize = EntrySize(kCharacterBoneFields);  // 68
constexpr BlockLayout kCharacterBoneName = Text("SCBN", "bone name");
constexpr BlockLayout kCharacterBone =
    Once("SCBF", "bone parent and bind transform", kCharacterBoneFields);
}  // namespace animrecord

namespace animrecord {

// The blocks of each channel type's record, by the type GUID in its text form.
struct RecordOfType {
  const char* typeGuid;
  const char* typeName;
  // Points into the layouts above; blockCount must equal that array's length.
  const BlockLayout* const* blocks;
  size_t blockCount;
};

// Each block kind is listed once, in the order it first appears; the per-bone group from MIBN to
// MIKM repeats in the stored bytes but not in this list.
constexpr const BlockLayout* kSetBlocks[] = {
    &kSetPlay, &kBoneName, &kBone, &kRotationKeys, &kScaleKeys, &kPositionKeys, &kMatrixKeys};
constexpr const BlockLayout* kEnvelopeBlocks[] = {&kEnvelopeDefault, &kEnvelopeKeys};
constexpr const BlockLayout* kValueBlocks[] = {&kValue};
constexpr const BlockLayout* kObjectDataBlocks[] = {
    &kMesh, &kPositions, &kNormals, &kTexCoords, &kTriangles, &kSkinBone, &kSkinWeights};
constexpr const BlockLayout* kCharacterBlocks[] = {&kCharacterBoneName, &kCharacterBone};

// The block counts 7, 2, 1, 7 and 2 are written by hand to match the five arrays above and must
// change with them.
constexpr RecordOfType kRecords[] = {
    {"C8A35F10-2E97-4B6C-8D04-71F9A3E6B25D", "matrix interpolate set", kSetBlocks, 7},
    {"2C9F6A83-51E7-4D0B-A3C8-6E19F4B2D507", "envelope", kEnvelopeBlocks, 2},
    {"91F4D6B2-3C7A-4E58-BD19-0A2E7F5C64D3", "value", kValueBlocks, 1},
    {"0A6D3F58-C2B1-47E9-8F4A-91D7E6B3C215", "object data", kObjectDataBlocks, 7},
    {"E41B7C2D-9F36-4A85-B0D7-3C5E28A1F964", "skinned character", kCharacterBlocks, 2},
};

}  // namespace animrecord
