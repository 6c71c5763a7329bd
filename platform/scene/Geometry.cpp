/*
 * Multiplies 4×4 matrices and inverts affine ones, the two operations frames use to move between
 * local and world space.
 */
#include "platform/scene/Geometry.h"

namespace scene {

Matrix4 operator*(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r;
    // Element [i][j] is row i of `a` dotted with column j of `b`, so for row vectors `a` applies
    // first.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

Matrix4 Inverse(const Matrix4& a)
{
    // Inverse of the upper 3x3 by cofactors, then the translation row.
    const float(*m)[4] = a.m;
    // Cofactors and the determinant are taken in double to limit rounding.
    double c00 = double(m[1][1]) * m[2][2] - double(m[1][2]) * m[2][1];
    double c01 = double(m[1][2]) * m[2][0] - double(m[1][0]) * m[2][2];
    double c02 = double(m[1][0]) * m[2][1] - double(m[1][1]) * m[2][0];
    double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    if (det == 0)
        return Matrix4::Identity();
    double inv = 1.0 / det;
    Matrix4 r;
    r.m[0][0] = float(c00 * inv);
    r.m[1][0] = float(c01 * inv);
    r.m[2][0] = float(c02 * inv);
    r.m[0][1] = float((double(m[0][2]) * m[2][1] - double(m[0][1]) * m[2][2]) * inv);
    r.m[1][1] = float((double(m[0][0]) * m[2][2] - double(m[0][2]) * m[2][0]) * inv);
    r.m[2][1] = float((double(m[0][1]) * m[2][0] - double(m[0][0]) * m[2][1]) * inv);
    r.m[0][2] = float((double(m[0][1]) * m[1][2] - double(m[0][2]) * m[1][1]) * inv);
    r.m[1][2] = float((double(m[0][2]) * m[1][0] - double(m[0][0]) * m[1][2]) * inv);
    r.m[2][2] = float((double(m[0][0]) * m[1][1] - double(m[0][1]) * m[1][0]) * inv);
    // Since p·M + t inverts to (q − t)·R, the new translation is −t·R; a translation of (2,0,0)
    // with no rotation gives (−2,0,0).
    Vector3 t = TransformVector(a.Row(3), r);
    r.SetRow(3, t * -1.0f);
    r.m[0][3] = r.m[1][3] = r.m[2][3] = 0;
    r.m[3][3] = 1;
    return r;
}

}  // namespace scene
