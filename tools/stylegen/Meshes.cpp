/*
 * Builds text-format DirectX .x meshes for a flat picture and a swept frame. MeshWriter gathers
 * quads, each with its own four corners and one face normal, and Text then writes them as one Mesh
 * with vertex, face, normal, texture-coordinate and material sections. PictureMesh emits a single
 * front-facing quad; FrameMesh sweeps the profile segment by segment around four sides and closes
 * the back with a panel.
 */
#include "Meshes.h"

#include <cmath>
#include <cstdio>

namespace {

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Unit(Vec a)
{
    double l = std::sqrt(Dot(a, a));
    // A zero-length vector is returned unchanged instead of being divided by zero.
    return l > 0 ? Vec{a.x / l, a.y / l, a.z / l} : a;
}

struct Corner {
    Vec position;
    double u = 0, v = 0;
};

// Collects quads with one normal each and writes them as a ".x" Mesh.
class MeshWriter {
public:
    // Orders the corners so the quad is clockwise seen from the side `normal` points to.
    void Quad(Corner a, Corner b, Corner c, Corner d, Vec normal)
    {
        normal = Unit(normal);
        // If the cross product of the first two edges points against the normal, swapping b and d
        // reverses the winding; whole corners move, so texture coordinates stay with their
        // positions.
        if (Dot(Cross(b.position - a.position, c.position - a.position), normal) < 0)
            std::swap(b, d);
        m_quads.push_back({{a, b, c, d}, normal});
    }

    std::string Text(const char* name) const
    {
        std::string out = "xof 0302txt 0032\n\nMesh " + std::string(name) + " {\n";
        size_t n = m_quads.size();
        // Vertices are not shared: vertex q*4+k is corner k of quad q, so neighbouring faces can
        // carry different texture coordinates.
        out += Line("%zu;", n * 4);
        for (size_t q = 0; q < n; ++q)
            for (int k = 0; k < 4; ++k) {
                const Vec& p = m_quads[q].corners[k].position;
                out += Line("%.5f;%.5f;%.5f;%s", p.x, p.y, p.z, Separator(q * 4 + k, n * 4));
            }
        out += Line("%zu;", n);
        for (size_t q = 0; q < n; ++q)
            out += Line("4;%zu,%zu,%zu,%zu;%s", q * 4, q * 4 + 1, q * 4 + 2, q * 4 + 3, Separator(q, n));
        // One normal per quad, then a face list that points all four corners of quad q at normal
        // q.
        out += " MeshNormals {\n";
        out += Line("%zu;", n);
        for (size_t q = 0; q < n; ++q) {
            const Vec& v = m_quads[q].normal;
            out += Line("%.5f;%.5f;%.5f;%s", v.x, v.y, v.z, Separator(q, n));
        }
        out += Line("%zu;", n);
        for (size_t q = 0; q < n; ++q)
            out += Line("4;%zu,%zu,%zu,%zu;%s", q, q, q, q, Separator(q, n));
        out += " }\n MeshTextureCoords {\n";
        out += Line("%zu;", n * 4);
        for (size_t q = 0; q < n; ++q)
            for (int k = 0; k < 4; ++k) {
                const Corner& c = m_quads[q].corners[k];
                out += Line("%.5f;%.5f;%s", c.u, c.v, Separator(q * 4 + k, n * 4));
            }
        out += " }\n MeshMaterialList {\n  1;\n  1;\n  0;;\n  Material {\n   1.000000;1.000000;1.000000;1.000000;;\n"
               "   0.000000;\n   0.000000;0.000000;0.000000;;\n   0.000000;0.000000;0.000000;;\n  }\n }\n}\n";
        return out;
    }

private:
    struct QuadRecord {
        Corner corners[4];
        Vec normal;
    };
    // The last item of a list ends in ';', which after the value's own ';' closes the list with
    // ';;'; the others end in ','. With two quads, vertex 7 ends in ';;'.
    static const char* Separator(size_t i, size_t n) { return i + 1 == n ? ";" : ","; }
    template <typename... Args> static std::string Line(const char* format, Args... args)
    {
        // Each line is indented two spaces; snprintf truncates output longer than 159 characters.
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, format, args...);
        return std::string("  ") + buffer + "\n";
    }

    std::vector<QuadRecord> m_quads;
};

}  // namespace

std::string PictureMesh(double w, double h, double uMax, double vMax)
{
    MeshWriter mesh;
    // Corners run top-left, top-right, bottom-right, bottom-left with v growing downward, which
    // matches the image's top-first rows; the normal faces -z.
    mesh.Quad({{-w / 2, h / 2, 0}, 0, 0}, {{w / 2, h / 2, 0}, uMax, 0}, {{w / 2, -h / 2, 0}, uMax, vMax},
              {{-w / 2, -h / 2, 0}, 0, vMax}, {0, 0, -1});
    return mesh.Text("Picture");
}

std::string FrameMesh(double w, double h, const Profile& profile)
{
    MeshWriter mesh;
    // Each side: where it runs (from, to at offset 0), its outward direction and the
    // axis along it that gives the texture's u, so the grain follows the side.
    struct Side {
        double fx, fy, tx, ty;  // signs of the corners at its ends
        Vec outward;
    };
    // Top, right, bottom, left: each runs between two corner sign pairs and points outward along
    // one axis.
    const Side sides[] = {
        {-1, 1, 1, 1, {0, 1, 0}}, {1, 1, 1, -1, {1, 0, 0}}, {1, -1, -1, -1, {0, -1, 0}}, {-1, -1, -1, 1, {-1, 0, 0}}};
    const double hw = w / 2, hh = h / 2;
    double v0 = 0;
    // Each pair of consecutive profile points gives a band of four quads, one per side.
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        auto [d0, z0] = profile[k];
        auto [d1, z1] = profile[k + 1];
        double td = d1 - d0, tz = z1 - z0;
        // v accumulates the profile's arc length so texture is not stretched on long segments.
        // Example: Slim's first segment (-0.03, 0.02) to (-0.03, -0.05) spans v 0 to 0.07.
        double v1 = v0 + std::hypot(td, tz);
        for (const Side& s : sides) {
            auto at = [&](double sx, double sy, double d, double z) {
                // Both coordinates move outward by d with the corner's signs, so neighbouring
                // sides meet on the diagonal as a mitre; u is y on the left and right sides and x
                // on the top and bottom.
                Vec p{sx * (hw + d), sy * (hh + d), z};
                double along = s.outward.x != 0 ? p.y : p.x;
                return Corner{p, along, 0};
            };
            Corner a = at(s.fx, s.fy, d0, z0), b = at(s.tx, s.ty, d0, z0);
            Corner c = at(s.tx, s.ty, d1, z1), d = at(s.fx, s.fy, d1, z1);
            a.v = b.v = v0;
            c.v = d.v = v1;
            // In the profile's plane the surface faces (tz, -td): outward and forward.
            Vec normal{s.outward.x * tz, s.outward.y * tz, -td};
            // For Slim's first segment td = 0 and tz = -0.07, so the top side's normal is (0,
            // -0.07, 0) and the inner lip faces the picture; a flat outward step (tz = 0, td > 0)
            // faces -z.
            mesh.Quad(a, b, c, d, normal);
        }
        v0 = v1;
    }
    // The back panel spans the profile's last offset at its last depth, faces +z and maps texture
    // in mesh units, 2*bw across.
    auto [dBack, zBack] = profile.back();
    double bw = hw + dBack, bh = hh + dBack;
    mesh.Quad({{-bw, bh, zBack}, 0, 0}, {{bw, bh, zBack}, 2 * bw, 0}, {{bw, -bh, zBack}, 2 * bw, 2 * bh},
              {{-bw, -bh, zBack}, 0, 2 * bh}, {0, 0, 1});
    return mesh.Text("Frame");
}
