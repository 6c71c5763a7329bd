/*
 * Draws frame textures and default scenes procedurally. An integer hash feeds smoothed value
 * noise, a wrapped variant that repeats for seamless tiles, and a four-octave fractal sum. The
 * wood, plastic and metal textures and the four scenes layer these with gradients and shapes, and
 * later layers overwrite earlier ones pixel by pixel. MakePicture runs one scene on a blank image
 * and then lifts near-black pixels. MakePreview bevels a border around a scaled copy of a picture,
 * and MakeCutOut draws the crop outline.
 */
#include "Pictures.h"

#include <numbers>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Smooth value noise from an integer hash, so every build draws the same pictures.
double Hash(int x, int y, int seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u
        + static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps the low 24 bits and divides by their maximum, giving a value in 0..1 that depends only
    // on x, y and seed.
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}

double Noise(double x, double y, int seed)
{
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    double fx = x - xi, fy = y - yi;
    // Smoothstep easing: fx = 0.25 becomes 0.0625 × 2.5 = 0.15625, and the slope is zero at
    // lattice points so cells join without creases.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed);
    double c = Hash(xi, yi + 1, seed), d = Hash(xi + 1, yi + 1, seed);
    // Blends the four corner hashes bilinearly: first along x on both rows, then between the rows
    // along y.
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Noise that repeats every `period` cells, for seamless textures.
double TileNoise(double x, double y, int period, int seed)
{
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    double fx = x - xi, fy = y - yi;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto h = [&](int i, int j) {
        // Lattice indices wrap into 0..period-1, negatives included, so x and x + period sample
        // the same values.
        return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    double a = h(xi, yi), b = h(xi + 1, yi), c = h(xi, yi + 1), d = h(xi + 1, yi + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

double Fractal(double x, double y, int seed)
{
    // The octave weights add up to 1, so the result stays within 0..1; each octave doubles the
    // frequency and uses the next seed.
    return 0.5 * Noise(x, y, seed) + 0.25 * Noise(2 * x, 2 * y, seed + 1) + 0.125 * Noise(4 * x, 4 * y, seed + 2)
        + 0.125 * Noise(8 * x, 8 * y, seed + 3);
}

Image Wood(int size, Rgb light, Rgb dark, int seed)
{
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double u = double(x) / size, v = double(y) / size;
            // Grain runs along u; the rings wander with tileable noise.
            double wobble = TileNoise(u * 4, v * 8, 4, seed) * 1.5 + TileNoise(u * 8, v * 16, 8, seed + 7) * 0.5;
            // u*4 with period 4 and u*8 with period 8 span whole periods across the image, and v*9
            // covers nine whole sine cycles, so wobble and rings meet at opposite edges.
            double rings = 0.5 + 0.5 * std::sin((v * 9 + wobble) * 2 * std::numbers::pi);
            // Cubing narrows the dark bands: 0.5 becomes 0.125.
            rings = std::pow(rings, 3);
            double fibre = TileNoise(u * 64, v * 32, 64, seed + 3) * 0.25;
            // Weight 0 gives the light colour and 1 the dark.
            image.At(x, y) = Mix(light, dark, std::clamp(rings * 0.8 + fibre, 0.0, 1.0));
        }
    return image;
}

}  // namespace

Image MakeTexture(Material material, int size)
{
    switch (material) {
    case Material::WoodMedium: return Wood(size, {196, 140, 88}, {128, 82, 44}, 11);
    case Material::WoodLight: return Wood(size, {236, 204, 152}, {196, 156, 102}, 23);
    case Material::WoodDark: return Wood(size, {120, 78, 48}, {70, 42, 24}, 37);
    case Material::Plastic: {
        Image image(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // x / 8 spans size / 8 cells with the same period, so the speckle tiles; noise
                // adds up to 14 to each channel over a slightly bluer base.
                double n = TileNoise(x / 8.0, y / 8.0, size / 8, 41) * 14;
                image.At(x, y) = {Channel(232 + n), Channel(232 + n), Channel(236 + n)};
            }
        return image;
    }
    case Material::Metal: {
        Image image(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Brushed along u: fine streaks that vary across rows only.
                double streak =
                    TileNoise(x / 32.0, y * 1.0, size / 32, 53) * 40 + TileNoise(x / 4.0, y / 2.0, size / 4, 59) * 12;
                // x / 32 changes slowly while y moves a whole cell per row, so streaks run along x
                // and differ from row to row.
                double g = 170 + streak;
                image.At(x, y) = {Channel(g), Channel(g + 2), Channel(g + 8)};
            }
        return image;
    }
    }
    // Reached only for a value outside the listed materials; gives a black image.
    return Image(size, size);
}

namespace {

void Lakeside(Image& image)
{
    const int w = image.Width(), h = image.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double u = double(x) / w, v = double(y) / h;
            // Below 60% height v / 0.6 exceeds 1, where Mix extrapolates and Channel clamps; the
            // hills cover that area.
            Rgb sky = Mix({90, 150, 230}, {250, 210, 160}, v / 0.6);
            double cloud = Fractal(u * 6, v * 10, 5);
            // Cloud fades in above 0.62 and is fully white at about 0.95.
            if (cloud > 0.62)
                sky = Mix(sky, {255, 255, 255}, (cloud - 0.62) * 3);
            // The vertical offset is scaled by h / w so distance is in image widths and the sun is
            // round in pixels: solid inside 0.07, fading out by 0.12.
            double sun = std::hypot(u - 0.72, (v - 0.22) * h / w);
            if (sun < 0.07)
                sky = {255, 240, 170};
            else if (sun < 0.12)
                sky = Mix({255, 230, 160}, sky, (sun - 0.07) / 0.05);
            Rgb c = sky;
            // Sampling noise along u with a fixed second coordinate gives each column one skyline
            // height: far hills between 0.40 and 0.50, near hills between 0.50 and 0.62.
            double far = 0.50 - 0.10 * Fractal(u * 4, 1, 9);
            double near = 0.62 - 0.12 * Fractal(u * 3, 2, 13);
            if (v > far)
                c = Mix({110, 130, 170}, {80, 100, 140}, (v - far) * 4);
            if (v > near)
                c = Mix({70, 140, 60}, {40, 100, 40}, Fractal(u * 20, v * 20, 17));
            // Water below 78% overwrites hills and sky, and the noise bends the sine's horizontal
            // ripple bands.
            if (v > 0.78) {
                double ripple = 0.5 + 0.5 * std::sin(v * 140 + Fractal(u * 8, v * 30, 19) * 6);
                c = Mix({60, 110, 180}, {150, 190, 235}, ripple * 0.6);
            }
            image.At(x, y) = c;
        }
}

void Flowers(Image& image)
{
    const int w = image.Width(), h = image.Height();
    struct Bloom {
        double x, y, r;
        Rgb colour;
    };
    const Bloom blooms[] = {{0.50, 0.22, 0.11, {230, 60, 70}},   {0.30, 0.30, 0.09, {250, 200, 60}},
                            {0.70, 0.32, 0.09, {240, 120, 200}}, {0.42, 0.42, 0.08, {250, 250, 240}},
                            {0.60, 0.46, 0.08, {120, 90, 220}},  {0.24, 0.48, 0.07, {250, 140, 50}}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double u = double(x) / w, v = double(y) / h;
            Rgb c = Mix({48, 56, 84}, {96, 70, 60}, v);
            c = Mix(c, {30, 30, 40}, Fractal(u * 5, v * 5, 29) * 0.4);
            if (v > 0.82)
                c = Mix({120, 84, 52}, {80, 54, 34}, (v - 0.82) * 5);  // table
            // Vase.
            double vx = (u - 0.5) / (0.13 + 0.06 * std::sin((v - 0.58) / 0.26 * std::numbers::pi));
            // The vase's half-width swells and narrows with a sine over its height, and vx is the
            // horizontal distance in half-widths, so |vx| < 1 is inside and the shading darkens
            // toward the rim.
            if (v > 0.58 && v < 0.86 && std::fabs(vx) < 1)
                c = Mix({60, 120, 160}, {20, 50, 80}, std::fabs(vx));
            // Stems.
            for (const Bloom& b : blooms) {
                double t = (v - b.y) / (0.6 - b.y);
                if (t > 0 && t < 1 && std::fabs(u - (b.x + (0.5 - b.x) * t)) < 0.008)
                    c = {50, 120, 50};
            }
            for (const Bloom& b : blooms) {
                // dx is scaled by w / h so the bloom is round in pixels; cos(angle * 6) makes six
                // petals whose radius swings between half and all of r, and the 1.5 factor narrows
                // each flower sideways.
                double dx = (u - b.x) * w / h * 1.0, dy = v - b.y;
                double angle = std::atan2(dy, dx);
                double radius = b.r * (0.75 + 0.25 * std::cos(angle * 6));
                double d = std::hypot(dx * 1.5, dy);
                // The inner 35% is the yellow centre; blooms later in the list paint over earlier
                // ones.
                if (d < radius * 0.35)
                    c = {250, 220, 80};
                else if (d < radius)
                    c = Mix(b.colour, {255, 255, 255}, 0.25 * (1 - d / radius));
            }
            image.At(x, y) = c;
        }
}

void Composition(Image& image)
{
    const int w = image.Width(), h = image.Height();
    image.FillRect(0, 0, w, h, {242, 238, 226});
    auto rect = [&](double x0, double y0, double x1, double y1, Rgb c) {
        // Fractions become pixel bounds by truncation, and FillRect clips them.
        image.FillRect(int(x0 * w), int(y0 * h), int(x1 * w), int(y1 * h), c);
    };
    rect(0.00, 0.00, 0.38, 0.45, {214, 40, 40});
    rect(0.66, 0.62, 1.00, 1.00, {30, 60, 170});
    rect(0.00, 0.80, 0.20, 1.00, {250, 210, 40});
    rect(0.80, 0.00, 1.00, 0.20, {250, 210, 40});
    // The black lines are drawn after the colour blocks so they lie on top.
    const Rgb line{20, 20, 20};
    rect(0.38, 0.00, 0.41, 1.00, line);
    rect(0.00, 0.45, 1.00, 0.48, line);
    rect(0.66, 0.48, 0.69, 1.00, line);
    rect(0.00, 0.80, 0.38, 0.82, line);
    rect(0.80, 0.00, 0.82, 0.45, line);
    rect(0.41, 0.20, 1.00, 0.22, line);
}

void Mountains(Image& image)
{
    const int w = image.Width(), h = image.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double u = double(x) / w, v = double(y) / h;
            // Violet at the top turns orange at 70% height, extrapolated and clamped below.
            Rgb c = Mix({60, 40, 110}, {250, 150, 80}, std::pow(v / 0.7, 1.5));
            double sun = std::hypot((u - 0.3) * w / h, v - 0.55);
            // The weight is at most 0.3 at the rim, so the whole disc keeps at least 70% sun
            // colour and has a sharp edge.
            if (sun < 0.12)
                c = Mix({255, 220, 120}, c, sun / 0.12 * 0.3);
            const struct {
                double base, height, freq;
                Rgb colour;
                int seed;
            } ridges[] = {{0.62, 0.30, 3, {120, 80, 120}, 61},
                          {0.74, 0.26, 5, {80, 50, 90}, 67},
                          {0.86, 0.18, 8, {40, 28, 52}, 71}};
            for (const auto& r : ridges) {
                // Ridges run back to front with lower bases, each pass overwriting the last; the
                // fixed second coordinate makes each ridge line depend on u alone, and below its
                // top a ridge darkens with depth.
                double top = r.base - r.height * Fractal(u * r.freq, r.seed * 0.1, r.seed);
                if (v > top)
                    c = Mix(r.colour, {20, 16, 30}, (v - top) * 1.2);
            }
            image.At(x, y) = c;
        }
}

}  // namespace

Image MakePicture(Scene scene, int width, int height)
{
    Image image(width, height);
    switch (scene) {
    case Scene::Lakeside: Lakeside(image); break;
    case Scene::Flowers: Flowers(image); break;
    case Scene::Composition: Composition(image); break;
    case Scene::Mountains: Mountains(image); break;
    }
    // Pure black is the interface's transparent colour; keep it out of pictures.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgb& p = image.At(x, y);
            if (p.r < 8 && p.g < 8 && p.b < 8)
                p = {8, 8, 8};
        }
    return image;
}

Image MakePreview(const Image& picture, int width, int height, int border, Rgb frame)
{
    Image preview(width, height, frame);
    // The frame colour moved 35% toward white and 45% toward black.
    Rgb light = Mix(frame, {255, 255, 255}, 0.35), dark = Mix(frame, {0, 0, 0}, 0.45);
    // Ring i is a one-pixel outline inset by i. The outer half of the rings is light top-left and
    // dark bottom-right, and the inner half the reverse, so with border 8 rings 0–3 and 4–7 swap.
    // Bottom and right are drawn last and take the shared corners.
    for (int i = 0; i < border; ++i) {
        // Bevel: lit from the top left.
        preview.FillRect(i, i, width - i, i + 1, i < border / 2 ? light : dark);
        preview.FillRect(i, i, i + 1, height - i, i < border / 2 ? light : dark);
        preview.FillRect(i, height - 1 - i, width - i, height - i, i < border / 2 ? dark : light);
        preview.FillRect(width - 1 - i, i, width - i, height - i, i < border / 2 ? dark : light);
    }
    // The picture is box-scaled to the opening and copied inside the border over the frame fill.
    Image inner = picture.Scaled(width - 2 * border, height - 2 * border);
    for (int y = 0; y < inner.Height(); ++y)
        for (int x = 0; x < inner.Width(); ++x)
            preview.At(x + border, y + border) = inner.At(x, y);
    return preview;
}

Image MakeCutOut(int cropWidth, int cropHeight)
{
    // Four pixels larger than the crop, so a 2-pixel orange ring surrounds an inside exactly the
    // crop's size.
    Image image(cropWidth + 4, cropHeight + 4, {255, 128, 0});
    image.FillRect(2, 2, cropWidth + 2, cropHeight + 2, {0, 0, 0});
    return image;
}
