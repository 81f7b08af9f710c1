/*
 * Uploads the uniforms of a linked program in two steps: values that need no draw through
 * `commitPassParameters`, then textures, lights, global and automatic values for a particular
 * draw. Material and global bindings run through a `CParameterCommit`, which pairs a uniform with
 * its source and uploads plain values, binds textures or passes a light on. Vertex streams may be
 * quantised, so their decode scale and offset are folded into the texture-coordinate transforms
 * and the world matrix, and the shader can work on the stored numbers. The pass's program must be
 * in use, since uniform calls go to the current one.
 */
#include "ombrel/video/gles/CGLSLShaderHandler.h"

#include "ombrel/Timer.h"
#include "ombrel/video/CVertexAttributeMap.h"
#include "ombrel/video/CVertexStreams.h"
#include "ombrel/video/gles/CCommonGLDriver.h"
#include "ombrel/video/gles/GLUniforms.h"
#include "ombrel/video/material/CGlobalMaterialParameterManager.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/texture/CTextureManager.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <cstring>

namespace ombrel::video
{
using core::vector3df;
using core::vector4df;

namespace
{
// The neutral decode: with scale 1 and offset 0 a coordinate passes through unchanged.
constexpr SScaleOffset kNotQuantized{{1, 1, 1}, {0, 0, 0}};

/// The vertex input that each normaliser describes, in the order of their types.
constexpr E_VERTEX_ATTRIBUTE kNormalizerInputs[] = {
    EVA_POSITION,  EVA_NORMAL,    EVA_TANGENT0,     EVA_TANGENT1,    EVA_TANGENT2,  EVA_TANGENT3,
    EVA_BINORMAL0, EVA_BINORMAL1, EVA_BINORMAL2,    EVA_BINORMAL3,   EVA_COLOR0,    EVA_COLOR1,
    EVA_TEXCOORD0, EVA_TEXCOORD1, EVA_TEXCOORD2,    EVA_TEXCOORD3,   EVA_TEXCOORD4, EVA_TEXCOORD5,
    EVA_TEXCOORD6, EVA_TEXCOORD7, EVA_SKIN_WEIGHTS, EVA_SKIN_INDICES};
// `commitAutomaticParameter` indexes the table by the distance from `ESPT_POSITION_NORMALIZER`, so
// a normaliser type added without its input here would read a wrong entry or run past the end.
static_assert(std::size(kNormalizerInputs) == ESPT_SKIN_INDICES_NORMALIZER - ESPT_POSITION_NORMALIZER + 1);

const SVertexStream* findStreamFeeding(const SDrawContext& draw, unsigned input)
{
    // A negative index would become a huge one through the cast, so the one comparison below
    // rejects it together with an index past the last stream.
    const auto index = static_cast<size_t>(draw.attributeMap.getStreamIndex(input));
    return index < draw.streams.getStreams().size() ? &draw.streams.getStreams()[index] : nullptr;
}

/// Null unless the stream that feeds a vertex input is quantised.
const SScaleOffset* findDecode(const SDrawContext& draw, unsigned input)
{
    const SVertexStream* stream = findStreamFeeding(draw, input);
    return stream ? draw.streams.getQuantization(stream->attribute) : nullptr;
}

// The factor that brings a stored integer into the unit range: 127 becomes 1 for the first type,
// 255 becomes 1 for the second. The ranges must follow the order of the types below `EVCT_FLOAT`.
// A missing stream, or a type from `EVCT_FLOAT` on, gives 1.
float getNormalizer(const SVertexStream* stream)
{
    constexpr float kRanges[] = {127.0f, 255.0f, 32767.0f, 65535.0f, 2147483648.0f, 4294967296.0f};
    return stream && stream->type < EVCT_FLOAT ? 1.0f / kRanges[stream->type] : 1.0f;
}

/// A scale and offset as a uniform of one of the three texture-coordinate types takes them.
vector4df packScaleOffset(E_SHADER_PARAMETER_TYPE type, const SScaleOffset& record)
{
    switch (type)
    {
    case ESPT_TEXCOORD_SCALE: return {record.scale, 1};
    case ESPT_TEXCOORD_OFFSET: return {record.offset, 0};
    // The combined form has room for two components of each, so the third of scale and offset is
    // dropped.
    default: return {record.scale.X, record.scale.Y, record.offset.X, record.offset.Y};
    }
}

/// Makes a texture matrix of `size` rows, which maps (u, v, 1), take the stored coordinates instead.
void foldIntoTextureMatrix(float* matrix, unsigned size, const SScaleOffset& decode)
{
    // The matrix is stored column by column, so one row's factors for u, v and 1 lie `size` floats
    // apart. Take a u factor of 2, no translation, and a decode with scale 0.25 and offset 0.5:
    // the translation becomes 1 and the factor 0.5. A stored 4 then gives 4 * 0.5 + 1 = 3, the
    // same as 2 * (4 * 0.25 + 0.5).
    for (unsigned row = 0; row < size; ++row)
    {
        float& u = matrix[row];
        float& v = matrix[size + row];
        // The translation needs the factors as they were, so it is updated before they are scaled.
        matrix[2 * size + row] += u * decode.offset.X + v * decode.offset.Y;
        u *= decode.scale.X;
        v *= decode.scale.Y;
    }
}

/// The value of a type such as "Texture Size"; the one that is itself a texture is not among them.
vector4df describeTexture(const ITexture& texture, E_SHADER_PARAMETER_TYPE type)
{
    const vector3df size(static_cast<float>(texture.getWidth()), static_cast<float>(texture.getHeight()),
                         static_cast<float>(texture.getDepth()));
    const vector3df inverse = vector3df(1.0f) / size;
    // This scale and offset belong to the texture itself and have nothing to do with the
    // quantisation of a vertex stream.
    SScaleOffset storage;
    texture.getScaleAndOffset(storage.scale, storage.offset);

    switch (type)
    {
    case ESPT_TEXTURE_BIAS: return vector4df(texture.getSamplerState().lodBias);
    case ESPT_TEXTURE_SIZE: return {size, 0};
    case ESPT_TEXTURE_SIZE_INV: return {inverse, 0};
    case ESPT_TEXTURE_SIZE_PLUS_INV: return {size.X, size.Y, inverse.X, inverse.Y};
    case ESPT_TEXTURE_WIDTH: return vector4df(size.X);
    case ESPT_TEXTURE_WIDTH_INV: return vector4df(inverse.X);
    case ESPT_TEXTURE_HEIGHT: return vector4df(size.Y);
    case ESPT_TEXTURE_HEIGHT_INV: return vector4df(inverse.Y);
    case ESPT_TEXTURE_DEPTH: return vector4df(size.Z);
    case ESPT_TEXTURE_DEPTH_INV: return vector4df(inverse.Z);
    case ESPT_TEXTURE_MIPMAP_COUNT: return vector4df(static_cast<float>(texture.getLevelCount()));
    case ESPT_TEXTURE_ALPHA_CHANNEL: return vector4df(static_cast<float>(texture.getLinkedChannel()));
    case ESPT_TEXTURE_ALPHA_CHANNEL_MASK: {
        vector4df mask;
        mask[texture.getLinkedChannel()] = 1;
        return mask;
    }
    case ESPT_TEXTURE_OFFSET: return packScaleOffset(ESPT_TEXCOORD_OFFSET, storage);
    case ESPT_TEXTURE_SCALE: return packScaleOffset(ESPT_TEXCOORD_SCALE, storage);
    default: return packScaleOffset(ESPT_TEXCOORD_SCALE_OFFSET, storage);
    }
}

vector4df toVector(const SColorf& color)
{
    return {color.R, color.G, color.B, color.A};
}
}  // namespace

/// One run over a pass's bindings. It hands out texture units in order, and remembers scales for their offsets.
class CGLSLShaderHandler::CParameterCommit
{
public:
    /// `draw` is null for the values that do not depend on one.
    CParameterCommit(CGLSLShaderHandler& handler, const IShader& shader, const SDrawContext* draw)
        : m_handler(handler), m_shader(shader), m_draw(draw)
    {
    }

    void commitParameterList(std::span<const SParameterBinding> bindings, const CMaterial& material)
    {
        for (const SParameterBinding& binding : bindings)
            commit(binding.target.getDef(m_shader), material.getRenderer()->getParameterDef(binding.source),
                   material.getValues());
    }

    void commitParameterList(std::span<const SParameterBinding> bindings,
                             const CGlobalMaterialParameterManager& globals)
    {
        // A global that is not found is skipped, and its uniform keeps the value it had in the
        // program.
        for (const SParameterBinding& binding : bindings)
            if (const auto global = globals.findParameter(binding.source))
                commit(binding.target.getDef(m_shader), *global.def, *global.block);
    }

private:
    void commit(const SShaderParameterDef& uniform, const SShaderParameterDef& def,
                const detail::CParameterBlock& values)
    {
        // The shorter array decides: a uniform of 8 elements fed by a parameter of 4 gets 4, and
        // the rest keep their values.
        const unsigned count = std::min(uniform.arraySize, def.arraySize);
        // The offset is the uniform's OpenGL location; with a negative one there is nothing to
        // upload to.
        if (uniform.offset < 0 || uniform.valueType == ESPVT_NONE || count == 0)
            return;

        if (isSampler(def.valueType))
        {
            commitTextures(uniform, def.valueType, values.getTextures(def).first(count));
        }
        else if (def.valueType == ESPVT_LIGHT)
        {
            // One light feeds the uniform, the first of the parameter; an empty slot uploads
            // nothing.
            if (CLight* light = values.getLights(def).front().get())
                m_handler.commitLightParameter(*light, uniform);
        }
        else
        {
            commitPlain(uniform, def.valueType, count, values.getBytes(def).data());
        }
    }

    void commitPlain(const SShaderParameterDef& uniform, E_SHADER_PARAMETER_VALUE_TYPE type, unsigned count,
                     const void* values)
    {
        // Folding works on a copy, because the material's own values must stay valid for draws
        // with other streams. Sixteen floats hold the largest type admitted below, a 4x4 matrix,
        // and the zeros stand in for components that a shorter vector lacks.
        std::array<float, 16> folded{};
        // Arrays are uploaded as they are. So is everything in a run without a draw, where there
        // is no stream to look up.
        if (m_draw && count == 1 && isTexCoordTransform(uniform.type) && type >= ESPVT_FLOAT2 && type <= ESPVT_FLOAT4X4)
        {
            if (const SScaleOffset* decode = findDecode(*m_draw, uniform.unit))
            {
                std::memcpy(folded.data(), values, getValueSize(type));
                foldDecode(uniform, type, *decode, folded.data());
                values = folded.data();
            }
        }

        // OpenGL rejects a three-component upload to a vec2, so the third component has to be
        // taken out first.
        if (type == ESPVT_FLOAT3 && uniform.valueType == ESPVT_FLOAT2)
            uploadFirstTwoComponents(uniform.offset, count, static_cast<const float*>(values));
        else
            uploadValues(uniform.offset, type, static_cast<int>(count), values);
    }

    static void uploadFirstTwoComponents(int location, unsigned count, const float* triples)
    {
        // The source is tightly packed: (1, 2, 3), (4, 5, 6) becomes 1, 2, 4, 5.
        boost::container::small_vector<float, 8> pairs;
        for (unsigned i = 0; i < count; ++i)
            pairs.insert(pairs.end(), triples + 3 * i, triples + 3 * i + 2);
        uploadValues(location, ESPVT_FLOAT2, static_cast<int>(count), pairs.data());
    }

    /// Changes a texture-coordinate transform so that it also undoes the quantisation of its stream.
    void foldDecode(const SShaderParameterDef& uniform, E_SHADER_PARAMETER_VALUE_TYPE type, const SScaleOffset& decode,
                    float* value)
    {
        const bool isVector = type <= ESPVT_FLOAT4;
        if (uniform.type == ESPT_TEXTURE_MATRIX && type >= ESPVT_FLOAT3X3)
        {
            foldIntoTextureMatrix(value, type == ESPVT_FLOAT3X3 ? 3 : 4, decode);
        }
        else if (uniform.type == ESPT_TEXCOORD_SCALE_OFFSET && type == ESPVT_FLOAT4)
        {
            // The offset is updated first, as it needs the scale before folding. With scale 2,
            // offset 1 and a decode of scale 0.5 and offset 3, the offset becomes 7 and the scale
            // 1; a stored 4 then gives 11, the same as 2 * (4 * 0.5 + 3) + 1.
            for (unsigned i = 0; i < 2; ++i)
            {
                value[2 + i] += decode.offset[i] * value[i];
                value[i] *= decode.scale[i];
            }
        }
        else if (uniform.type == ESPT_TEXCOORD_SCALE && isVector)
        {
            // Scale and offset arrive as two uniforms here. The scale is remembered before
            // folding, because the offset that follows must be combined with the original one.
            m_lastScale = {value[0], value[1], value[2]};
            m_lastScaleInput = uniform.unit;
            for (unsigned i = 0; i < 3; ++i)
                value[i] *= decode.scale[i];
        }
        else if (uniform.type == ESPT_TEXCOORD_OFFSET && isVector)
        {
            // The remembered scale counts only if it was for the same vertex input; otherwise the
            // material has set no scale for this one and 1 is used. With scale 2, offset 1 and a
            // decode offset of 3 the result is 1 + 3 * 2 = 7.
            const vector3df scale = m_lastScaleInput == uniform.unit ? m_lastScale : kNotQuantized.scale;
            for (unsigned i = 0; i < 3; ++i)
                value[i] += decode.offset[i] * scale[i];
        }
    }

    void commitTextures(const SShaderParameterDef& uniform, E_SHADER_PARAMETER_VALUE_TYPE samplerType,
                        std::span<const TexturePtr> textures)
    {
        if (!isTextureDerived(uniform.type))
        {
            // Each element of a sampler array gets a unit of its own: three textures committed
            // after two others take units 2, 3 and 4.
            boost::container::small_vector<int, SGLBindings::kMaxTextureUnits> units;
            for (const TexturePtr& texture : textures)
                units.push_back(bindToNextUnit(orDefault(texture, samplerType)));
            uploadValues(uniform.offset, ESPVT_INT, static_cast<int>(units.size()), units.data());
            return;
        }

        // A value derived from a texture describes a single one, so the first of the parameter is
        // used, or its default.
        const TexturePtr texture = orDefault(textures.front(), samplerType);
        if (!texture)
            return;
        // A texture without a linked one serves as its own alpha source. This type is a sampler
        // and uses up a unit, unlike the descriptive values below.
        if (uniform.type == ESPT_TEXTURE_ALPHA)
            glUniform1i(uniform.offset,
                        bindToNextUnit(texture->getLinkedTexture() ? texture->getLinkedTexture() : texture));
        else
            uploadVector(uniform, describeTexture(*texture, uniform.type));
    }

    /// The texture, or the one that shows that it is missing or could not be created.
    TexturePtr orDefault(const TexturePtr& texture, E_SHADER_PARAMETER_VALUE_TYPE samplerType) const
    {
        if (texture && !texture->hasBindFailed())
            return texture;
        // The subtraction relies on `E_TEXTURE_TYPE` listing its kinds in the same order as the
        // sampler value types, beginning with 1D.
        return m_handler.m_driver.getTextureManager()->getDefaultTexture(
            texture ? E_DEFAULT_TEXTURE::BindFailed : E_DEFAULT_TEXTURE::NotFound,
            static_cast<E_TEXTURE_TYPE>(samplerType - ESPVT_SAMPLER_1D));
    }

    int bindToNextUnit(const TexturePtr& texture)
    {
        CCommonGLDriver& driver = m_handler.m_driver;
        // When there is nothing to bind, the unit keeps its earlier texture but is still used up,
        // so the sampler gets a number that no other sampler of this run shares.
        if (const TexturePtr bindable = texture ? driver.getTextureManager()->getBindableTexture(texture) : nullptr)
            driver.setTexture(m_nextUnit, bindable.get(), bindable->getType());
        return m_nextUnit++;
    }

    CGLSLShaderHandler& m_handler;
    const IShader& m_shader;
    const SDrawContext* m_draw;
    // Counting restarts with each run, so bindings whose textures are needed together must go
    // through the same run.
    int m_nextUnit = 0;
    vector3df m_lastScale;  ///< one is enough: linking puts each offset right after its scale
    uint8_t m_lastScaleInput = SShaderParameterDef::kNoUnit;
};

void CGLSLShaderHandler::queryLimits()
{
    // The zero stays if the query writes nothing, so the count is defined in either case.
    GLint count = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &count);
    m_vertexArrayCount = static_cast<unsigned>(count);
}

void CGLSLShaderHandler::commitPassParameters(const CMaterial& material, const SRenderPass& pass)
{
    // Without a draw `commitPlain` cannot fold in a decode, so transforms that depend on a stream
    // belong in the draw bindings.
    if (pass.shader->isLinked())
        CParameterCommit(*this, *pass.shader, nullptr).commitParameterList(pass.plainBindings, material);
}

void CGLSLShaderHandler::commitCurrentMaterialIndirectParameters(const CMaterial& material, const SRenderPass& pass,
                                                                 const SDrawContext& draw)
{
    if (!pass.shader->isLinked())
        return;

    // One run serves both lists, so textures of global parameters take the units after those of
    // the material. A second run would start at unit 0 again and replace them.
    CParameterCommit commit(*this, *pass.shader, &draw);
    commit.commitParameterList(pass.drawBindings, material);
    commit.commitParameterList(pass.globalBindings, *m_driver.getGlobalParameterManager());
    commitCurrentMaterialAutomaticParameters(pass, draw);
}

void CGLSLShaderHandler::commitCurrentMaterialAutomaticParameters(const SRenderPass& pass, const SDrawContext& draw)
{
    const SScaleOffset* decode = findDecode(draw, EVA_POSITION);
    // This has to be a copy: `setWorld` changes the cache, and the original is needed again at the
    // end.
    const core::matrix4f world = m_matrices.updateMatrixForShader(ESPT_WORLD);
    if (decode)
    {
        // The decode stands to the right of the world matrix, so it acts on the stored position
        // first: a stored 100 with scale 0.01 and offset 5 becomes 6 before the world transform
        // applies. Matrices that the cache derives from the world matrix take in the decode as
        // well, so the loop below must run while it is set.
        auto decodeMatrix = core::matrix4f::fromScale(decode->scale);
        decodeMatrix.setTranslation(decode->offset);
        m_matrices.setWorld(world * decodeMatrix);
    }

    for (const SShaderParameterId id : pass.automatic)
        if (const SShaderParameterDef& uniform = id.getDef(*pass.shader); uniform.offset >= 0)
            commitAutomaticParameter(uniform, draw);

    // Without this, whatever uses the cache next would find the decode of this stream in the world
    // matrix, and a further quantised draw would add its own on top.
    if (decode)
        m_matrices.setWorld(world);
}

void CGLSLShaderHandler::commitAutomaticParameter(const SShaderParameterDef& uniform, const SDrawContext& draw)
{
    if (isDriverMatrix(uniform.type))
    {
        uploadMatrix(uniform, m_matrices.updateMatrixForShader(uniform.type));
        return;
    }
    if (uniform.type >= ESPT_POSITION_NORMALIZER && uniform.type <= ESPT_SKIN_INDICES_NORMALIZER)
    {
        // The type right after `ESPT_POSITION_NORMALIZER`, for example, has index 1 and leads to
        // `EVA_NORMAL`.
        const E_VERTEX_ATTRIBUTE input = kNormalizerInputs[uniform.type - ESPT_POSITION_NORMALIZER];
        uploadVector(uniform, vector4df(getNormalizer(findStreamFeeding(draw, input))));
        return;
    }

    const core::rectf viewport(draw.viewport);
    switch (uniform.type)
    {
    case ESPT_TEXCOORD_SCALE_OFFSET:
    case ESPT_TEXCOORD_SCALE:
    case ESPT_TEXCOORD_OFFSET: {
        // There is no material transform to fold into here, so the uniform receives the stream's
        // decode itself, or the neutral one if the stream is not quantised.
        const SScaleOffset* decode = findDecode(draw, uniform.unit);
        uploadVector(uniform, packScaleOffset(uniform.type, decode ? *decode : kNotQuantized));
        break;
    }
    case ESPT_POINT_SIZE: uploadVector(uniform, vector4df(draw.pointSize)); break;
    case ESPT_CAMERA_NEAR_AND_FAR: {
        const core::matrix4f& projection = m_matrices.updateMatrixForShader(ESPT_PROJECTION);
        // Solves an OpenGL perspective matrix for its planes, where element 10 is -(f + n) / (f -
        // n) and element 14 is -2fn / (f - n). For near 1 and far 3 these are -2 and -3, which
        // gives -3 / -3 = 1 and -3 / -1 = 3.
        uploadVector(uniform, {projection[14] / (projection[10] - 1), projection[14] / (projection[10] + 1), 0, 0});
        break;
    }
    case ESPT_EYE_POSITION:
        // The inverse view matrix takes the camera's origin to world space, so its translation is
        // the eye position. The object-space case below works the same way with the inverse
        // world-view matrix.
        uploadVector(uniform, {m_matrices.updateMatrixForShader(ESPT_VIEW_INVERSE).getTranslation(), 1});
        break;
    case ESPT_EYE_POSITION_OBJECT_SPACE:
        uploadVector(uniform, {m_matrices.updateMatrixForShader(ESPT_WORLD_VIEW_INVERSE).getTranslation(), 1});
        break;
    case ESPT_VIEWPORT:
        uploadVector(uniform, {viewport.UpperLeft.X, viewport.UpperLeft.Y, viewport.getWidth(), viewport.getHeight()});
        break;
    case ESPT_VIEWPORT_DIMENSIONS: uploadVector(uniform, {viewport.getWidth(), viewport.getHeight(), 0, 0}); break;
    case ESPT_VIEWPORT_DIMENSIONS_INVERSE:
        if (uniform.valueType == ESPVT_FLOAT2)
            uploadVector(uniform, {1 / viewport.getWidth(), 1 / viewport.getHeight(), 0, 0});
        break;
    case ESPT_TIME:
        // An integer uniform takes the count as it is; others get it divided by 1000, so 2500
        // arrives as 2.5.
        if (uniform.valueType == ESPVT_INT)
            glUniform1i(uniform.offset, static_cast<GLint>(timer::getVirtualTime()));
        else
            uploadVector(uniform, vector4df(static_cast<float>(timer::getVirtualTime()) / 1000.0f));
        break;
    default: break;
    }
}

void CGLSLShaderHandler::commitLightParameter(CLight& light, const SShaderParameterDef& uniform)
{
    // Guards the vector values: uniforms that are neither vec3 nor vec4 are left alone. Scalars
    // such as the intensity bypass it.
    const auto upload = [&](const vector4df& value) {
        if (uniform.valueType == ESPVT_FLOAT3 || uniform.valueType == ESPVT_FLOAT4)
            uploadVector(uniform, value);
    };
    const auto bindTable = [&](const TexturePtr& table) {
        // The texture and the sampler value use the same unit, the one stored with the uniform, so
        // the program reads the table just bound.
        m_driver.setTexture(uniform.unit, table.get(), E_TEXTURE_TYPE::Texture1D);
        glUniform1i(uniform.offset, uniform.unit);
    };
    const auto toObjectSpace = [this](const vector4df& v) {
        return m_matrices.updateMatrixForShader(ESPT_WORLD_INVERSE) * v;
    };

    const bool isDirectional = light.type == ELT_DIRECTIONAL;
    // With w at 0 the inverse world matrix leaves its translation out, as a direction requires; a
    // position has w at 1 and is moved too.
    const vector4df direction(light.getTransform().getAxis(2), 0);
    // A directional light has no place of its own, so its axis is sent as the position, and w at 0
    // lets a shader tell it from the other kinds.
    const vector4df position = isDirectional ? direction : vector4df(light.getTransform().getTranslation(), 1);

    switch (uniform.type)
    {
    case ESPT_LIGHT_POSITION: upload(position); break;
    case ESPT_LIGHT_POSITION_OBJECT_SPACE: upload(toObjectSpace(position)); break;
    case ESPT_LIGHT_DIRECTION: upload(direction); break;
    case ESPT_LIGHT_DIRECTION_OBJECT_SPACE:
        upload(isDirectional ? toObjectSpace(direction) : toObjectSpace(position).getNormalized());
        break;
    case ESPT_LIGHT_ATTENUATION: upload({light.attenuation, 0}); break;
    case ESPT_LIGHT_INTENSITY: uploadVector(uniform, vector4df(light.intensity)); break;
    case ESPT_LIGHT_AMBIENT_COLOR: upload(toVector(light.ambientColor)); break;
    case ESPT_LIGHT_DIFFUSE_COLOR: upload(toVector(light.diffuseColor)); break;
    case ESPT_LIGHT_SPECULAR_COLOR: upload(toVector(light.specularColor)); break;
    case ESPT_PREMULTIPLIED_LIGHT_AMBIENT_COLOR: upload(toVector(light.ambientColor * light.intensity)); break;
    case ESPT_PREMULTIPLIED_LIGHT_DIFFUSE_COLOR: upload(toVector(light.diffuseColor * light.intensity)); break;
    case ESPT_PREMULTIPLIED_LIGHT_SPECULAR_COLOR: upload(toVector(light.specularColor * light.intensity)); break;
    case ESPT_LIGHT_SPOT_EXPONENT:
        uploadVector(uniform, vector4df(light.falloff));
        light.isSpotlightTableStale = true;
        break;
    case ESPT_LIGHT_SPOT_CUTOFF: uploadVector(uniform, vector4df(light.outerConeAngle)); break;
    case ESPT_LIGHT_ATTENUATION_LOOKUP_TABLE:
        bindTable(light.commitAttenuationTable(*m_driver.getLookupTableTextures()));
        break;
    case ESPT_LIGHT_SPOTLIGHT_LOOKUP_TABLE: bindTable(light.commitSpotlightTable()); break;
    default: break;
    }
}
}  // namespace ombrel::video
