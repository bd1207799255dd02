// The look of the renderer that stays fixed for a run: how soft the light wraps, how strong the rim
// and highlight are, what blob shadows look like, the colour of letterbox bars and when a figure is small
// enough to be lit more cheaply or drawn as a stand-in, and how often a CPU rasteriser is handed work.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace kolibri::render {

struct RendererSettings {
    float lightWrap = 0.5f;      // 0 is plain Lambert; higher lets light creep past the terminator
    float groundAmbient = 0.6f;  // share of the ambient reaching surfaces that face down
    float rimStrength = 0.18f;
    float rimPower = 3.0f;
    float specularStrength = 0.12f;
    float specularPower = 24.0f;
    glm::vec3 shadowColor{0.02f, 0.06f, 0.03f};
    float shadowSoftness = 0.7f;  // share of the radius over which a blob shadow fades out
    float shadowLift = 0.01f;     // world units above the ground, against flicker with the floor
    glm::vec4 letterboxColor{0.0f, 0.0f, 0.0f, 1.0f};
    // A figure shorter than this many pixels on screen is lit per vertex: at that size the two look alike,
    // and the pixels of its many small triangles are what a software rasteriser spends its time on.
    float fineFigurePixels = 40.0f;
    // A spectator shorter than this on screen is drawn as its stand-in of boxes (same rig, colours and
    // motion): the back rows, where the rounded pieces are a pixel or two across anyway.
    float standInFigurePixels = 60.0f;
    // On a rasteriser that runs on the CPU the frame's batches are handed over this many at a time (0: all
    // at once at the end), so that its threads draw the first ones while this thread prepares the next.
    int cpuBatchesPerFlush = 4;
};

}  // namespace kolibri::render
