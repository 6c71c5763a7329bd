// Reader for ".x" text files: templates are skipped, data objects are read into a small
// tree, and every Mesh (with MeshNormals, MeshTextureCoords, MeshMaterialList/Material)
// found at the top level or inside Frames (with FrameTransformMatrix) is added.

#include "platform/scene/MeshBuilder.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace scene {

namespace {

// Bounds the nesting of data objects, so the recursion in ReadObject stays shallow on deeply
// nested input.
constexpr int kMaxDepth = 32;
// Largest number of corners accepted for one face.
constexpr size_t kMaxFaceSides = 1024;

// End marks the end of the text; Error comes from Fail, which also moves the tokenizer to the end.
enum class TokenKind { End, Error, Name, Number, String, Open, Close, Guid };

struct Token {
    TokenKind kind = TokenKind::End;
    // A view into the input text, valid only while that text lives.
    std::string_view text;
    double number = 0;
};

class Tokenizer {
public:
    explicit Tokenizer(std::string_view text)
        : m_text(text)
    {
    }

    // Reads one token ahead and keeps it until Next consumes it.
    Token Peek()
    {
        if (!m_peeked) {
            m_next = Read();
            m_peeked = true;
        }
        return m_next;
    }
    Token Next()
    {
        Token t = Peek();
        m_peeked = false;
        return t;
    }

    // Skips raw text up to the brace that closes one already read; templates hold
    // declarations ("array Vector vertices[nVertices];", "[...]") that are not data.
    bool SkipToClose()
    {
        // Any token read ahead by Peek is dropped, and raw scanning continues from m_pos.
        m_peeked = false;
        int depth = 1;
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos++];
            if (c == '{')
                ++depth;
            else if (c == '}' && --depth == 0)
                return true;
        }
        // Running out of text before the matching brace is a failure.
        return false;
    }

private:
    Token Read()
    {
        // Separators ',' and ';' only delimit values; counts give the structure.
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            // Whitespace, commas and semicolons are all skipped alike.
            if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == ';') {
                ++m_pos;
            } else if (c == '#' || (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/')) {
                while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                    ++m_pos;
            } else {
                break;
            }
        }
        if (m_pos >= m_text.size())
            return {TokenKind::End, {}, 0};
        size_t start = m_pos;
        char c = m_text[m_pos];
        if (c == '{') {
            ++m_pos;
            return {TokenKind::Open, m_text.substr(start, 1), 0};
        }
        if (c == '}') {
            ++m_pos;
            return {TokenKind::Close, m_text.substr(start, 1), 0};
        }
        // A string cannot contain a quote, and the token's text excludes the quotes.
        if (c == '"') {
            size_t end = m_text.find('"', m_pos + 1);
            if (end == std::string_view::npos)
                return Fail();
            m_pos = end + 1;
            return {TokenKind::String, m_text.substr(start + 1, end - start - 1), 0};
        }
        // A GUID keeps its angle brackets in the token text.
        if (c == '<') {
            size_t end = m_text.find('>', m_pos + 1);
            if (end == std::string_view::npos)
                return Fail();
            m_pos = end + 1;
            return {TokenKind::Guid, m_text.substr(start, end + 1 - start), 0};
        }
        // After the first character, names may also contain '-' and '.', so a form like a.b-c
        // reads as one name.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            while (m_pos < m_text.size()
                   && (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'
                       || m_text[m_pos] == '-' || m_text[m_pos] == '.'))
                ++m_pos;
            return {TokenKind::Name, m_text.substr(start, m_pos - start), 0};
        }
        // A leading '+' is stepped over because from_chars does not accept it. A lone sign or dot
        // that does not start a number fails. The finiteness check rejects infinities and NaN that
        // from_chars accepts after a '-'.
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
            if (c == '+')
                ++start;
            double value = 0;
            auto result = std::from_chars(m_text.data() + start, m_text.data() + m_text.size(), value);
            if (result.ec != std::errc() || !std::isfinite(value))
                return Fail();
            // Reading resumes exactly where from_chars stopped.
            m_pos = static_cast<size_t>(result.ptr - m_text.data());
            return {TokenKind::Number, m_text.substr(start, m_pos - start), value};
        }
        return Fail();
    }

    // Anything unreadable ends the text, so no caller can loop on it.
    Token Fail()
    {
        m_pos = m_text.size();
        return {TokenKind::Error, {}, 0};
    }

    std::string_view m_text;
    size_t m_pos = 0;
    Token m_next;
    bool m_peeked = false;
};

// One parsed object: its loose numbers flattened in order, its nested objects, and the names from
// its braced references. Strings and GUIDs inside it are dropped.
struct DataObject {
    std::string type;
    std::string name;
    std::vector<double> numbers;
    std::vector<DataObject> children;
    std::vector<std::string> references;
};

class Parser {
public:
    explicit Parser(std::string_view text)
        : m_tokens(text)
    {
    }

    // The top level: templates (skipped) and data objects.
    bool ReadFile(std::vector<DataObject>& objects)
    {
        for (;;) {
            Token t = m_tokens.Next();
            if (t.kind == TokenKind::End)
                return true;
            // Every top-level item must start with a name; anything else fails the whole file.
            if (t.kind != TokenKind::Name)
                return false;
            // Only the word "template" is special; any other name starts a data object at depth 1.
            if (t.text == "template") {
                if (!SkipTemplate())
                    return false;
                continue;
            }
            DataObject object;
            if (!ReadObject(std::string(t.text), object, 1))
                return false;
            objects.push_back(std::move(object));
        }
    }

private:
    bool SkipTemplate()
    {
        // A template is "template Name {", and its body, including any GUID, is skipped as raw
        // text.
        if (m_tokens.Next().kind != TokenKind::Name || m_tokens.Next().kind != TokenKind::Open)
            return false;
        return m_tokens.SkipToClose();
    }

    // After the type name: optional object name, optional GUID, then the braced body.
    bool ReadObject(std::string type, DataObject& object, int depth)
    {
        if (depth > kMaxDepth)
            return false;
        object.type = std::move(type);
        Token t = m_tokens.Next();
        // A name before the brace becomes the object's name; a second name fails the brace check.
        if (t.kind == TokenKind::Name) {
            object.name = std::string(t.text);
            t = m_tokens.Next();
        }
        if (t.kind != TokenKind::Open)
            return false;
        for (;;) {
            t = m_tokens.Next();
            switch (t.kind) {
            case TokenKind::Close: return true;
            // Numbers are flattened without regard to separators, so "1;2,3;" and "1 2 3" give the
            // same list.
            case TokenKind::Number: object.numbers.push_back(t.number); break;
            case TokenKind::String:
            case TokenKind::Guid: break;
            case TokenKind::Open: {
                // A reference to a named object: { Name } or { Name <guid> }.
                Token name = m_tokens.Next();
                // A '{' inside a body opens a reference, not a nested object. For example, "{ Red
                // }" adds "Red" to references, while "{ <guid> }" adds nothing.
                if (name.kind == TokenKind::Name) {
                    object.references.emplace_back(name.text);
                    name = m_tokens.Next();
                }
                if (name.kind == TokenKind::Guid)
                    name = m_tokens.Next();
                if (name.kind != TokenKind::Close)
                    return false;
                break;
            }
            case TokenKind::Name: {
                DataObject child;
                if (!ReadObject(std::string(t.text), child, depth + 1))
                    return false;
                object.children.push_back(std::move(child));
                break;
            }
            // End or Error inside a body fails, because the braces never closed.
            default: return false;
            }
        }
    }

    Tokenizer m_tokens;
};

// Reads counts and values off an object's flat list of numbers.
class Numbers {
public:
    explicit Numbers(const std::vector<double>& values)
        : m_values(values)
    {
    }

    // Accepts only whole, non-negative values up to limit; e.g. 3.0 gives 3, while 3.5, -1 or
    // limit + 1 fail. Callers pass the numbers left as the limit, so a count larger than the data
    // fails before anything is allocated for it.
    bool Count(size_t& out, size_t limit)
    {
        if (m_pos >= m_values.size())
            return false;
        double v = m_values[m_pos++];
        if (v < 0 || v != std::floor(v) || v > double(limit))
            return false;
        out = static_cast<size_t>(v);
        return true;
    }
    bool Value(float& out)
    {
        if (m_pos >= m_values.size())
            return false;
        out = static_cast<float>(m_values[m_pos++]);
        // The value is narrowed to float, and a non-finite result fails.
        return std::isfinite(out);
    }
    size_t Left() const { return m_values.size() - m_pos; }

private:
    const std::vector<double>& m_values;
    size_t m_pos = 0;
};

// Named top-level Material objects, looked up by the references in MeshMaterialList.
struct Materials {
    std::map<std::string, Colour> named;  // top-level Material objects
};

// Takes the first four numbers as red, green, blue and alpha. Alpha is read only to check that it
// exists, and any numbers after it are ignored.
std::optional<Colour> ReadMaterial(const DataObject& material)
{
    Numbers n(material.numbers);
    Colour c;
    float alpha;
    if (!n.Value(c.r) || !n.Value(c.g) || !n.Value(c.b) || !n.Value(alpha))
        return std::nullopt;
    return c;
}

// Returns the first child of the type, so later children of the same type are ignored.
const DataObject* FindChild(const DataObject& object, std::string_view type)
{
    for (const DataObject& child : object.children)
        if (child.type == type)
            return &child;
    return nullptr;
}

// Fills `indices` from the list, each below `limit`.
bool ReadIndices(Numbers& n, size_t limit, std::vector<uint32_t>& indices)
{
    for (uint32_t& index : indices) {
        size_t i = 0;
        // The largest valid index is limit - 1. A zero limit has no valid index and would wrap
        // that subtraction, so it fails first.
        if (limit == 0 || !n.Count(i, limit - 1))
            return false;
        index = static_cast<uint32_t>(i);
    }
    return true;
}

// The Mesh object's own numbers: positions, then faces as lists of position indices.
struct MeshShape {
    std::vector<Vector3> positions;
    std::vector<std::vector<uint32_t>> faces;
};

bool ReadShape(const DataObject& mesh, MeshShape& shape)
{
    Numbers n(mesh.numbers);
    size_t vertexCount = 0;
    // The count may not exceed a third of the numbers left, including the count itself; e.g. 10
    // numbers left allow at most 3 positions.
    if (!n.Count(vertexCount, n.Left() / 3))
        return false;
    shape.positions.resize(vertexCount);
    for (Vector3& p : shape.positions)
        if (!n.Value(p.x) || !n.Value(p.y) || !n.Value(p.z))
            return false;
    size_t faceCount = 0;
    // Each face needs at least one number, so more faces than numbers left cannot be valid.
    if (!n.Count(faceCount, n.Left()))
        return false;
    shape.faces.resize(faceCount);
    for (auto& face : shape.faces) {
        size_t sides = 0;
        // A face needs at least 3 sides, and no more than kMaxFaceSides or the numbers left.
        if (!n.Count(sides, std::min(n.Left(), kMaxFaceSides)) || sides < 3)
            return false;
        face.resize(sides);
        if (!ReadIndices(n, vertexCount, face))
            return false;
    }
    return true;
}

// MeshNormals: normals, then per face one normal index per corner, matching the faces.
struct MeshNormalSet {
    std::vector<Vector3> normals;
    std::vector<std::vector<uint32_t>> faceNormals;
};

bool ReadNormals(const DataObject& object, const MeshShape& shape, MeshNormalSet& out)
{
    Numbers n(object.numbers);
    size_t normalCount = 0;
    if (!n.Count(normalCount, n.Left() / 3))
        return false;
    out.normals.resize(normalCount);
    for (Vector3& v : out.normals)
        if (!n.Value(v.x) || !n.Value(v.y) || !n.Value(v.z))
            return false;
    size_t count = 0;
    // The normal indices must match the mesh face for face, and below that corner for corner.
    if (!n.Count(count, n.Left()) || count != shape.faces.size())
        return false;
    out.faceNormals.resize(count);
    for (size_t f = 0; f < count; ++f) {
        size_t sides = 0;
        if (!n.Count(sides, kMaxFaceSides) || sides != shape.faces[f].size())
            return false;
        out.faceNormals[f].resize(sides);
        if (!ReadIndices(n, normalCount, out.faceNormals[f]))
            return false;
    }
    return true;
}

// MeshTextureCoords: one (u, v) per position.
bool ReadTextureCoords(const DataObject& object, size_t vertexCount, std::vector<std::pair<float, float>>& uvs)
{
    Numbers n(object.numbers);
    size_t count = 0;
    // Texture coordinates are given per position, not per face corner, so their count must equal
    // the position count.
    if (!n.Count(count, n.Left() / 2) || count != vertexCount)
        return false;
    uvs.resize(count);
    for (auto& [u, v] : uvs)
        if (!n.Value(u) || !n.Value(v))
            return false;
    return true;
}

// MeshMaterialList: the materials (inline or named references), then one index per face.
bool ReadFaceColours(const DataObject& object, const Materials& materials, std::vector<Colour>& faceColours)
{
    // All inline materials come first in the table, then all references, whatever their order in
    // the file; the indices below count in that order.
    std::vector<Colour> list;
    for (const DataObject& child : object.children)
        if (child.type == "Material") {
            auto colour = ReadMaterial(child);
            if (!colour)
                return false;
            list.push_back(*colour);
        }
    for (const std::string& reference : object.references) {
        auto it = materials.named.find(reference);
        if (it == materials.named.end())
            return false;
        list.push_back(it->second);
    }
    Numbers n(object.numbers);
    size_t materialCount = 0, indexCount = 0;
    // At most 65536 materials are accepted. indexCount may be smaller than the face count but not
    // larger.
    if (!n.Count(materialCount, 1u << 16) || !n.Count(indexCount, n.Left()))
        return false;
    if (materialCount != list.size() || indexCount > faceColours.size())
        return false;
    for (size_t f = 0; f < indexCount; ++f) {
        size_t m = 0;
        // Each index must name an entry in the table; a material count of 0 leaves no valid index.
        if (materialCount == 0 || !n.Count(m, materialCount - 1))
            return false;
        faceColours[f] = list[m];
    }
    // Faces past the list keep the last material, as the format allows a short list.
    for (size_t f = indexCount; f < faceColours.size() && indexCount > 0; ++f)
        faceColours[f] = faceColours[indexCount - 1];
    return true;
}

// Each face becomes a fan of triangles over vertices of its own, moved by the frame
// transform; without normals in the file a face is lit by its flat normal.
void AddFaces(const MeshShape& shape, const MeshNormalSet& normals, const std::vector<std::pair<float, float>>& uvs,
              const std::vector<Colour>& faceColours, const Matrix4& transform, MeshBuilder& out)
{
    // Normals follow the inverse transpose of the frame transform.
    Matrix4 inverse = Inverse(transform);
    // Only the upper-left 3x3 of the inverse is used, so translation does not move normals.
    auto transformNormal = [&](Vector3 v) {
        return Normalize(Vector3{Dot(v, Vector3{inverse.m[0][0], inverse.m[0][1], inverse.m[0][2]}),
                                 Dot(v, Vector3{inverse.m[1][0], inverse.m[1][1], inverse.m[1][2]}),
                                 Dot(v, Vector3{inverse.m[2][0], inverse.m[2][1], inverse.m[2][2]})});
    };

    for (size_t f = 0; f < shape.faces.size(); ++f) {
        const auto& face = shape.faces[f];
        Vector3 a = TransformPoint(shape.positions[face[0]], transform);
        Vector3 b = TransformPoint(shape.positions[face[1]], transform);
        Vector3 c = TransformPoint(shape.positions[face[2]], transform);
        // The flat normal comes from the first three corners only.
        Vector3 flat = Normalize(Cross(b - a, c - a));  // clockwise front faces
        // Each face gets fresh vertices, so corners are never shared between faces and one
        // position can carry a different normal in each face.
        uint32_t first = static_cast<uint32_t>(out.Vertices().size());
        for (size_t k = 0; k < face.size(); ++k) {
            MeshVertex vertex;
            vertex.position = TransformPoint(shape.positions[face[k]], transform);
            vertex.normal =
                normals.faceNormals.empty() ? flat : transformNormal(normals.normals[normals.faceNormals[f][k]]);
            if (!uvs.empty()) {
                vertex.u = uvs[face[k]].first;
                vertex.v = uvs[face[k]].second;
            }
            out.Vertices().push_back(vertex);
        }
        // The fan starts at corner 0, so a face of n corners gives n - 2 triangles; e.g. a quad
        // 0,1,2,3 gives (0,1,2) and (0,2,3).
        for (size_t k = 1; k + 1 < face.size(); ++k)
            out.Faces().push_back({{first, first + uint32_t(k), first + uint32_t(k + 1)}, faceColours[f]});
    }
}

// Each optional child is read only if present, and a present child that fails to read fails the
// whole mesh.
bool ReadMesh(const DataObject& mesh, const Matrix4& transform, const Materials& materials, MeshBuilder& out)
{
    MeshShape shape;
    if (!ReadShape(mesh, shape))
        return false;
    MeshNormalSet normals;
    if (const DataObject* object = FindChild(mesh, "MeshNormals"); object && !ReadNormals(*object, shape, normals))
        return false;
    std::vector<std::pair<float, float>> uvs;
    if (const DataObject* object = FindChild(mesh, "MeshTextureCoords");
        object && !ReadTextureCoords(*object, shape.positions.size(), uvs))
        return false;
    // Faces are white when there is no material list.
    std::vector<Colour> faceColours(shape.faces.size(), Colour{1, 1, 1});
    if (const DataObject* object = FindChild(mesh, "MeshMaterialList");
        object && !ReadFaceColours(*object, materials, faceColours))
        return false;
    // Faces are added only after every part has been checked, so a failing mesh adds nothing to
    // out.
    AddFaces(shape, normals, uvs, faceColours, transform, out);
    return true;
}

// A Frame's FrameTransformMatrix, identity when it has none.
bool ReadFrameTransform(const DataObject& frame, Matrix4& local)
{
    // Sixteen numbers are filled in row by row; fewer fail and any extra are ignored.
    if (const DataObject* matrix = FindChild(frame, "FrameTransformMatrix")) {
        Numbers n(matrix->numbers);
        for (auto& row : local.m)
            for (float& v : row)
                if (!n.Value(v))
                    return false;
    }
    return true;
}

bool ReadObjects(const std::vector<DataObject>& objects, const Matrix4& transform, const Materials& materials,
                 MeshBuilder& out)
{
    for (const DataObject& object : objects) {
        if (object.type == "Mesh") {
            if (!ReadMesh(object, transform, materials, out))
                return false;
        } else if (object.type == "Frame") {
            Matrix4 local;
            // The frame's local transform is applied before its parent's. Children of any type
            // other than Mesh or Frame, including the FrameTransformMatrix itself, are passed
            // over.
            if (!ReadFrameTransform(object, local) || !ReadObjects(object.children, local * transform, materials, out))
                return false;
        }
    }
    return true;
}

}  // namespace

bool ReadXFile(std::span<const uint8_t> bytes, MeshBuilder& builder)
{
    // The bytes are viewed in place, and every token text and object points into them during
    // parsing.
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // "xof 0302txt 0032": magic, version, text format, float size.
    if (text.size() < 16 || text.substr(0, 4) != "xof " || text.substr(8, 4) != "txt ")
        return false;

    std::vector<DataObject> objects;
    // Parsing starts right after the 16-byte header; the version and float-size fields are not
    // checked.
    if (!Parser(text.substr(16)).ReadFile(objects))
        return false;

    Materials materials;
    // Named materials are collected after the whole file is parsed, so a mesh may refer to a
    // Material that appears after it.
    for (const DataObject& object : objects)
        if (object.type == "Material" && !object.name.empty()) {
            auto colour = ReadMaterial(object);
            if (!colour)
                return false;
            // A later Material with the same name replaces the earlier one.
            materials.named[object.name] = *colour;
        }

    // Meshes are read into a scratch builder, so a failure anywhere leaves the caller's builder
    // unchanged.
    MeshBuilder read;
    if (!ReadObjects(objects, Matrix4::Identity(), materials, read))
        return false;

    // Face indices in the scratch builder start at 0, so they are shifted by the vertices already
    // present. For example, with 12 existing vertices, face (0,1,2) becomes (12,13,14).
    uint32_t offset = static_cast<uint32_t>(builder.Vertices().size());
    builder.Vertices().insert(builder.Vertices().end(), read.Vertices().begin(), read.Vertices().end());
    for (MeshFace face : read.Faces()) {
        for (uint32_t& v : face.vertices)
            v += offset;
        builder.Faces().push_back(face);
    }
    return true;
}

}  // namespace scene
