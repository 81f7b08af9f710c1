/*
 * Exercises materials, global parameters and lights through their values, without drawing. Most
 * tests start from Mixed, whose renderer has one parameter of each common kind, then set, copy or
 * compare values and look at return codes, change marks, hashes and reference counts. Each call to
 * Mixed builds a new renderer, so materials that must share one are made with clone instead.
 */
#include "Ombrel/Materials/MaterialTest.h"

#include "ombrel/IDevice.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/video/texture/CTextureManager.h"

namespace ombrel::video
{
namespace
{
using core::vector4df;

template <typename T>
concept Settable = requires(CMaterial& material, T value)
{
    material.setParameter("name", value);
};
// Without this a double, bool or unsigned could convert silently to a type that setParameter does
// take.
static_assert(Settable<float> && Settable<ITexture*> && !Settable<double> && !Settable<bool> && !Settable<unsigned>);

class Materials : public MaterialTest
{
protected:
    // The colour expression uses all four uniforms, since a GLSL compiler may drop those that do
    // not affect the result.
    MaterialPtr Mixed()
    {
        return Material("uniform float Glow; uniform vec4 Tints[3]; uniform mat4 Warp; uniform sampler2D Map;",
                        "Warp * (Tints[0] + Tints[1] + Tints[2]) * Glow * texture2D(Map, vec2(0.0))");
    }
};

TEST_F(Materials, RefuseWhatDoesNotFitAndMarkOnlyRealChanges)
{
    const MaterialPtr material = Mixed();
    const uint16_t tints = material->getParameterID("Tints");
    ASSERT_TRUE(material->setParameter("Glow", 0.5f));
    // Committing clears the change mark left by Glow, so hasChanged below reports only what the
    // following calls do.
    material->commitTechnique(0);

    EXPECT_TRUE(material->setParameter("Glow", 0.5f));
    // An int is refused for a float uniform; setParameter does not convert between value types.
    EXPECT_FALSE(material->setParameter("Glow", 1));
    EXPECT_FALSE(material->setParameter("Absent", 1.0f));
    // Tints has elements 0 to 2, so index 3 is the first one past the end.
    EXPECT_FALSE(material->setParameter(tints, 3, vector4df(1)));
    EXPECT_FALSE(material->setParameter(tints, 0, kWhite));
    EXPECT_FALSE(material->setParameter(
        "Map", Driver().getTextureManager()->getDefaultTexture(E_DEFAULT_TEXTURE::NotFound, E_TEXTURE_TYPE::CubeMap)));
    EXPECT_FALSE(material->hasChanged(0));

    EXPECT_TRUE(material->setParameter(tints, 2, vector4df(1)));
    EXPECT_TRUE(material->hasChanged(0));
    // Warp was never set and still reads as the identity. The zero matrix is only the fallback for
    // a failed read, so it would show here.
    EXPECT_TRUE(material->getParameterOr(material->getParameterID("Warp"), core::matrix4f::makeZero()).isIdentity());
}

TEST_F(Materials, ConvertStridedColoursAndStopAtTheEndOfTheArray)
{
    const MaterialPtr material = Mixed();
    const uint16_t tints = material->getParameterID("Tints");
    const SColor colors[] = {{255, 0, 51}, kBlack, {0, 255, 0, 0}, kBlack, kWhite, kBlack};
    // The stride of two colours skips the black fillers. Three values are offered from element 1
    // on, but only two fit: red with a little blue goes to Tints[1], transparent green to
    // Tints[2], and white is dropped without failing the call.
    ASSERT_TRUE(material->setParameterCvt(tints, colors, 1, 3, 2 * sizeof(SColor)));

    vector4df stored[3];
    ASSERT_TRUE(material->getParameter(tints, ESPVT_FLOAT4, stored, 0));
    EXPECT_EQ(stored[0], vector4df());
    EXPECT_TRUE(core::nearlyEqual(stored[1], {1, 0, 0.2f, 1}));
    EXPECT_TRUE(core::nearlyEqual(stored[2], {0, 1, 0, 0}));

    ASSERT_TRUE(Globals().setParameterCvt("FogColor0", vector4df(1, 0.5f, 0, 1)));
    // Green becomes 0.5 * 255 = 127.5, which is cut to 127 rather than rounded up.
    EXPECT_EQ(Globals().getParameterOr(Driver().getFogColorId(), kBlack), SColor(255, 127, 0, 255));
}

TEST_F(Materials, CopiesHoldTheirOwnTextures)
{
    const MaterialPtr original = Mixed();
    const TexturePtr texture = Texture(kWhite);
    const int holders = texture->getReferenceCount();
    original->setTexture(texture);
    const MaterialPtr copy = original->clone();
    // One reference belongs to the original and one to its copy, on top of those counted before.
    EXPECT_EQ(texture->getReferenceCount(), holders + 2);

    original->reset();
    EXPECT_EQ(copy->getTexture(), texture);
    // The new material has a different renderer, and values cannot be assigned across renderers.
    EXPECT_FALSE(Mixed()->assign(*copy));
    copy->clearParameters();
    EXPECT_EQ(texture->getReferenceCount(), holders);
}

TEST_F(Materials, HashAndOrderFollowTheValues)
{
    const MaterialPtr a = Mixed();
    a->setTexture(Texture(kWhite));
    const MaterialPtr b = a->clone();
    EXPECT_EQ(a->getShaderKey(0), b->getShaderKey(0));
    EXPECT_TRUE(a->hasSameParameters(0, 1, *b, 0));
    EXPECT_FALSE(a->lessThan(0, 1, *b, 0));

    b->setParameter("Glow", 2.0f);
    // The mask leaves out parameters of type ESPT_CONSTANT, so the difference in Glow goes unseen.
    EXPECT_TRUE(a->hasSameParameters(0, 1, *b, 0, 1u << ESPT_CONSTANT));
    EXPECT_FALSE(a->hasSameParameters(0, 1, *b, 0));
    // For unequal values exactly one direction may be true, as sorting requires.
    EXPECT_NE(a->lessThan(0, 1, *b, 0), b->lessThan(0, 1, *a, 0));
    const uint32_t keyOfCopy = Renderers().getScratchMaterial(b)->getShaderKey(0);
    EXPECT_EQ(keyOfCopy, b->getShaderKey(0));
    EXPECT_NE(keyOfCopy, a->getShaderKey(0));
    // Only the low 16 bits follow the parameter values; the high half is the same for both
    // materials.
    EXPECT_EQ(keyOfCopy >> 16, a->getShaderKey(0) >> 16);

    b->setTexture(Texture(kBlack));
    // Once the textures differ, their addresses decide the order and Glow no longer counts.
    EXPECT_EQ(a->lessThan(0, 1, *b, 0), a->getTexture() < b->getTexture());
}

TEST_F(Materials, AnOwnedOneDiesWithItsLastOtherHolder)
{
    // The owner holds a counted reference itself. When that is the only one left, the material
    // calls removeMaterial, and dropping it there destroys the material. Being declared first, the
    // owner also outlives the local handles.
    struct Owner final : IMaterialOwner
    {
        void removeMaterial(CMaterial*) override { held.reset(); }
        MaterialPtr held;
    } owner;

    MaterialPtr first = Mixed();
    MaterialPtr second = first;
    owner.held = first;
    first->setOwner(&owner);
    const auto witness = std::make_shared<int>();
    first->attach(witness);

    first.reset();
    EXPECT_NE(owner.held, nullptr);
    second.reset();
    EXPECT_EQ(owner.held, nullptr);
    // The count is back to 1 because the material released its attachment when it was destroyed.
    EXPECT_EQ(witness.use_count(), 1);
}

TEST_F(Materials, GlobalParametersAreDeclaredOnceAndDescribeThemselves)
{
    const auto [id, created] = Globals().addParameter("Wind", ESPT_CONSTANT, ESPVT_FLOAT, 2);
    EXPECT_TRUE(created);
    // A second declaration under the same name creates nothing, even with another type.
    EXPECT_FALSE(Globals().addParameter("Wind", ESPT_COLOR, ESPVT_COLOR).created);
    EXPECT_EQ(Globals().addParameter("Empty", ESPT_CONSTANT, ESPVT_FLOAT, 0).id, core::kInvalidId);
    Globals().setParameter(id, 1, 7.0f);

    const auto attributes = Driver().getDevice()->getFileSystem()->createEmptyAttributes();
    Globals().writeAttributes(*attributes);
    attributes->pushContext("Content");
    attributes->pushContext("Wind");
    EXPECT_STREQ(attributes->getEnum("Value Type"), "float");
    EXPECT_EQ(attributes->getFloat("[1]"), 7.0f);
}

TEST_F(Materials, LightsSurviveTheirAttributesAndTheirOwners)
{
    auto transform = std::make_unique<core::matrix4f>();
    const auto light = CLight::create(transform.get());
    light->type = ELT_SPOT;
    light->diffuseColor = {0.5f, 0.25f, 0};
    light->falloff = 9;
    light->castShadows = false;
    transform->setTranslation({1, 2, 3});
    // Unbinding makes the light keep the matrix as it is now, including the translation set after
    // the light was created. It has to come before the reset, which frees the matrix the light
    // points to.
    light->bindTransform(nullptr);
    transform.reset();
    EXPECT_EQ(light->getTransform().getTranslation(), core::vector3df(1, 2, 3));

    const auto attributes = Driver().getDevice()->getFileSystem()->createEmptyAttributes();
    light->writeAttributes(*attributes);
    const auto restored = CLight::create();
    restored->readAttributes(*attributes);
    EXPECT_EQ(std::tie(restored->type, restored->diffuseColor, restored->falloff, restored->castShadows),
              std::tie(light->type, light->diffuseColor, light->falloff, light->castShadows));
}
}  // namespace
}  // namespace ombrel::video
