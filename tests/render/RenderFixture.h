#pragma once

#include "render/CD3DGraphics.h"
#include "render/Scene.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// An offscreen 700 by 560 scene. The renderer reports its problems as return values; its
// library links no window code, so it cannot show a message box.
class RenderFixture : public testing::Test {
protected:
    void SetUp() override
    {
        scene = std::make_unique<render::Scene>(700, 560);
        ASSERT_FALSE(m_temp.Path().empty());
        folder = m_temp.Path();
    }
    void TearDown() override { scene.reset(); }

    render::CD3DGraphics& Graphics() { return scene->Graphics(); }
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(folder / name, std::ios::binary) << text;
    }

    // Renders a frame as the screen does: black back buffer, then the renderer's step.
    void DrawFrame()
    {
        scene->BackBuffer().Fill(0);
        scene->DrawView();
    }
    int DrawnPixels() const
    {
        int count = 0;
        const platform::DepthBuffer& depth = scene->DepthBuffer();
        for (int y = 0; y < depth.Height(); ++y)
            for (int x = 0; x < depth.Width(); ++x)
                count += depth.At(x, y) != 0xFFFF;
        return count;
    }

    std::unique_ptr<render::Scene> scene;
    TempFolder m_temp{"pictoria-render"};
    std::filesystem::path folder;
};

// A closed box of half-size h around the origin, seen from any side.
inline std::string CubeFile(float h)
{
    std::string s = std::to_string(h), n = "-" + s;
    std::string v[8] = {n + ";" + s + ";" + n, s + ";" + s + ";" + n, s + ";" + n + ";" + n, n + ";" + n + ";" + n,
                        n + ";" + s + ";" + s, s + ";" + s + ";" + s, s + ";" + n + ";" + s, n + ";" + n + ";" + s};
    std::string text = "xof 0302txt 0032\nMesh {\n8;\n";
    for (int i = 0; i < 8; ++i)
        text += v[i] + (i == 7 ? ";;\n" : ";,\n");
    // Clockwise seen from outside.
    text += "6;\n4;0,1,2,3;,\n4;5,4,7,6;,\n4;4,5,1,0;,\n4;3,2,6,7;,\n4;4,0,3,7;,\n4;1,5,6,2;;\n}\n";
    return text;
}
