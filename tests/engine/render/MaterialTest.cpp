/*
 * Checks a Material's named properties and that each MeshRenderer holds a material of its own. A
 * property that was never set reads as a default: white for the main colour, Color() for another
 * colour and 0 for a float.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/render/MeshRenderer.h"

namespace {

TEST(MaterialTest, NamedPropertiesDefaultAndOverwrite) {
    Material material("Fade");
    EXPECT_EQ(material.Name(), "Fade");
    EXPECT_EQ(material.GetColor(), Color::white()) << "the main colour starts white";
    EXPECT_EQ(material.GetColor("_EmissionColor"), Color());
    EXPECT_EQ(material.GetFloat("_FadeValue"), 0.0f);

    material.SetFloat("_FadeValue", 0.25f);
    material.SetFloat("_FadeValue", 0.75f);
    // GetColor() without a name reads "_BaseColor", so setting that property by name changes the
    // main colour.
    material.SetColor("_BaseColor", Color::grey());
    EXPECT_EQ(material.GetFloat("_FadeValue"), 0.75f);
    EXPECT_EQ(material.GetColor(), Color::grey());
    EXPECT_EQ(material.GetFloat("_Other"), 0.0f);
}

TEST(MaterialTest, EveryRendererOwnsItsInstance) {
    VirtualClock clock;
    Engine engine{clock};
    const Material shared("Glow");
    MeshRenderer& a = SceneObject::Create("a").AddComponent<MeshRenderer>();
    MeshRenderer& b = SceneObject::Create("b").AddComponent<MeshRenderer>();
    a.SetMaterial(shared);
    b.SetMaterial(shared);

    // GetMaterial() gives access to the renderer's own instance, so the edit lasts in a but
    // reaches neither b nor the material both were set from.
    a.GetMaterial().SetColor(Color::black());
    EXPECT_EQ(a.GetMaterial().GetColor(), Color::black());
    EXPECT_EQ(b.GetMaterial().GetColor(), Color::white());
    EXPECT_EQ(b.GetMaterial().Name(), "Glow");

    a.SetEnabled(false);
    EXPECT_FALSE(a.Enabled()) << "a renderer switched off keeps its material";
    EXPECT_EQ(a.GetMaterial().GetColor(), Color::black());
    EXPECT_EQ(a.mesh, PrimitiveType::Cube);
}

}  // namespace
