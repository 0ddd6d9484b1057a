// The engine's value types: vector, row-major matrix (row vectors, translation in row 3), box, rectangle.
#pragma once

#include <cmath>

namespace dvkmath
{

template <class T> struct Vec3
{
    T x{}, y{}, z{};

    constexpr Vec3() = default;
    constexpr Vec3(T ax, T ay, T az) : x(ax), y(ay), z(az) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(T s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(T s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
    Vec3& operator*=(T s) { return *this = *this * s; }
    Vec3& operator/=(T s) { return *this = *this / s; }
    constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
};

template <class T> constexpr Vec3<T> operator*(T s, const Vec3<T>& v)
{
    return v * s;
}

template <class T> constexpr T Dot(const Vec3<T>& a, const Vec3<T>& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
template <class T> constexpr Vec3<T> Cross(const Vec3<T>& a, const Vec3<T>& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
template <class T> T Length(const Vec3<T>& v)
{
    return std::sqrt(Dot(v, v));
}
// The unit vector along `v`; `fallback` for a zero vector.
template <class T> Vec3<T> Normalized(const Vec3<T>& v, const Vec3<T>& fallback)
{
    const T len = Length(v);
    return len > T(0) ? v / len : fallback;
}
template <class T> Vec3<T> Normalized(const Vec3<T>& v)
{
    return Normalized(v, v);
}

// 4x4 matrix, zero after construction. p' = p * M; a * b applies a first, then b.
template <class T> struct Mat4
{
    T m[4][4]{};

    static constexpr Mat4 Identity()
    {
        Mat4 r;
        for (int i = 0; i < 4; ++i)
            r.m[i][i] = T(1);
        return r;
    }

    constexpr Mat4 operator*(const Mat4& b) const
    {
        Mat4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
            {
                T s{};
                for (int k = 0; k < 4; ++k)
                    s += m[i][k] * b.m[k][j];
                r.m[i][j] = s;
            }
        return r;
    }

    constexpr bool operator==(const Mat4& o) const
    {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if (m[i][j] != o.m[i][j])
                    return false;
        return true;
    }

    // A point as a row vector (w = 1) through the matrix, divided by w when w is not 1.
    constexpr Vec3<T> TransformPoint(const Vec3<T>& p) const
    {
        const T x = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
        const T y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
        const T z = p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2];
        const T w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
        if (w != T(1) && w != T(0))
            return {x / w, y / w, z / w};
        return {x, y, z};
    }

    // A direction (w = 0) through the matrix.
    constexpr Vec3<T> TransformVector(const Vec3<T>& v) const
    {
        return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
                v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
    }
};

template <class T> struct AABBox3
{
    Vec3<T> min, max;
};

// Screen rectangles; the program also builds rectangles with a negative height (z up the screen).
template <class T> struct Rect2
{
    T left{}, top{}, right{}, bottom{}, width{}, height{};
    T scaleX = T(1), scaleY = T(1);

    constexpr Rect2() = default;
    constexpr Rect2(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b), width(r - l), height(b - t) {}
};

using Vec3f = Vec3<float>;
using Mat4f = Mat4<float>;
using AABBox3f = AABBox3<float>;
using Rect2f = Rect2<float>;

} // namespace dvkmath
