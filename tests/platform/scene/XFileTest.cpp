/*
 * Checks the text .x reader in two ways. First, a framed file's mesh, normals, texture coordinates
 * and material must all reach the builder. Second, each malformed input in a list must fail while
 * leaving an already filled builder exactly as it was.
 */
#include "SceneFixtures.h"

#include "platform/scene/MeshBuilder.h"

#include <gtest/gtest.h>

namespace {

// The template line is skipped. The frame matrix scales by 2, and its last row moves x by 10. The
// second mesh sits outside any frame.
const char kFramedMesh[] = R"(xof 0302txt 0032
template Mesh { <3D82AB44-62DA-11cf-AB39-0020AF71E433> DWORD nVertices; array Vector vertices[nVertices]; [...] }
Material Red { 1.0;0.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
Frame Root {
  FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 10,0,0,1;; }
  Mesh Square {
    4; -1;1;0;, 1;1;0;, 1;-1;0;, -1;-1;0;;
    1; 4;0,1,2,3;;
    MeshNormals { 1; 0;0;-1;; 1; 4;0,0,0,0;; }
    MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }
    MeshMaterialList { 1; 1; 0;; { Red } }
  }
}
Mesh Triangle {  // a second mesh, merged into the same builder
  3; 0;0;5;, 1;0;5;, 0;-1;5;;
  1; 3;0,1,2;;
}
)";

TEST(XFile, ReadsFramedMeshesWithNormalsCoordinatesAndMaterials)
{
    scene::MeshBuilder builder;
    ASSERT_TRUE(scene::ReadXFile(Bytes(kFramedMesh), builder));
    ASSERT_EQ(builder.Faces().size(), 3u);  // the quad as two triangles, then the triangle
    // Vertices are not shared between meshes: the four quad corners plus the three triangle
    // corners make 7.
    ASSERT_EQ(builder.Vertices().size(), 7u);
    const scene::MeshVertex& v = builder.Vertices()[1];
    EXPECT_FLOAT_EQ(v.position.x, 12.0f);  // (1, 1, 0) scaled by 2, moved by 10
    EXPECT_FLOAT_EQ(v.position.y, 2.0f);
    EXPECT_FLOAT_EQ(v.u, 1.0f);
    EXPECT_FLOAT_EQ(v.normal.z, -1.0f);
    // Face 0 is the first half of the quad, which the material list colours Red, so its green is
    // 0. Below, vertex 4 is the triangle's first corner, and its edges (1, 0, 0) and (0, -1, 0)
    // cross to (0, 0, -1).
    EXPECT_FLOAT_EQ(builder.Faces()[0].colour.g, 0.0f);
    // Without normals in the file the face normal is computed, facing the clockwise side.
    EXPECT_FLOAT_EQ(builder.Vertices()[4].normal.z, -1.0f);
    // The triangle has no material list, so face 2 keeps the builder's default colour, whose green
    // is 1.
    EXPECT_FLOAT_EQ(builder.Faces()[2].colour.g, 1.0f);
}

TEST(XFile, MalformedFilesFailAndLeaveTheBuilderAlone)
{
    // Only the unclosed case uses this text. Dropping its last three characters removes the
    // closing brace and the newlines around it.
    const std::string quad = QuadFile(1);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"binary format", "xof 0302bin 0032"},
        {"no magic", "abc 0302txt 0032 Mesh {}"},
        {"unclosed mesh", quad.substr(0, quad.size() - 3)},
        {"vertex count beyond the data", "xof 0302txt 0032\nMesh { 99; 0;0;0;; 0;; }"},
        {"face index out of range", "xof 0302txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,7;; }"},
        {"two-sided face", "xof 0302txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }"},
        {"negative count", "xof 0302txt 0032\nMesh { -3; 0;0;0;; }"},
        {"fractional count", "xof 0302txt 0032\nMesh { 1.5; 0;0;0;; }"},
        {"unknown material",
         "xof 0302txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 0;; { Missing } } "
         "}"},
        {"normals for another face count",
         "xof 0302txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshNormals { 1; 0;0;1;; 2; 3;0,0,0;, "
         "3;0,0,0;; } }"},
        {"short matrix", "xof 0302txt 0032\nFrame { FrameTransformMatrix { 1,0,0; } }"},
        {"stray character", "xof 0302txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } @"},
        {"unterminated string", "xof 0302txt 0032\nMesh { \"abc"},
        {"nesting too deep",
         "xof 0302txt 0032\n"
             + std::string(200, 'F').replace(0, 200,
                                             [] {
                                                 // The 200 F characters are replaced whole, so this
                                                 // case is just the header followed by 100 unclosed
                                                 // Frame openings.
                                                 std::string s;
                                                 for (int i = 0; i < 100; ++i)
                                                     s += "Frame { ";
                                                 return s;
                                             }())},
    };
    // Every case starts from a builder that already holds one quad, so a failing read must not
    // append partial vertices or faces.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene::MeshBuilder builder;
        // The fresh quad gives the 2 faces and 4 vertices that the checks below expect to survive.
        ASSERT_TRUE(scene::ReadXFile(Bytes(QuadFile(1)), builder));
        EXPECT_FALSE(scene::ReadXFile(Bytes(c.text), builder));
        EXPECT_EQ(builder.Faces().size(), 2u);
        EXPECT_EQ(builder.Vertices().size(), 4u);
    }
}

}  // namespace
