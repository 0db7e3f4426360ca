// Writes the seed corpus of a fuzz target into a folder: valid inputs made with the engine's own
// writers and types, so that the fuzzer starts from every layout it should explore.
// Usage: fuzz_seed_writer <target> <folder>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Serialization/Archive/ArchiveStorageWriter.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Serialization/Transfer/SwapEndianBytes.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/fuzz/TypeTreeFuzz.h"
#if VEXEL_FUZZ_SHADER_SEEDS
#include "Tools/ContentBuilder/ShaderContent.h"
#endif
#ifdef VEXEL_FUZZ_SEED_MESHES
#include "Tools/ContentBuilder/MeshContent.h"
#include "tests/fuzz/MeshFuzz.h"
#endif
#ifdef VEXEL_FUZZ_PARTICLE_SEEDS
#include "tests/fuzz/ParticleSystemFuzz.h"
#endif
#ifdef VEXEL_FUZZ_FONT_SEEDS
#include <fstream>
#include <iterator>
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "tests/fuzz/FontFuzz.h"
#endif
#ifdef VEXEL_FUZZ_AUDIO_SEEDS
#include <cmath>
#include "Tools/SoundBankWriter/SoundBankWriter.h"
#endif
#ifdef VEXEL_FUZZ_ANIMATION_SEEDS
#include <utility>
#include "tests/Common/ClipStreamLayout.h"
#include "tests/fuzz/AnimationClipFuzz.h"
#include "Runtime/Animation/AnimationTransfer.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#endif
#ifdef VEXEL_FUZZ_IMAGE_SEEDS
#include "Runtime/GraphicsDevice/ImageCodecs/ImageEncoders.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "tests/Graphics/ImageCodecs/PngFixtures.h"
#endif

namespace
{
    using Bytes = std::vector<uint8_t>;

    bool Save(const std::string& folder, const std::string& name, const void* bytes, size_t size)
    {
        if (WriteBytesToFile(bytes, size, folder + "/" + name))
            return true;
        std::fprintf(stderr, "cannot write the seed %s/%s\n", folder.c_str(), name.c_str());
        return false;
    }

    bool Save(const std::string& folder, const std::string& name, const Bytes& bytes)
    {
        return Save(folder, name, bytes.data(), bytes.size());
    }

    bool Save(const std::string& folder, const std::string& name, const std::string& text)
    {
        return Save(folder, name, text.data(), text.size());
    }

    // ---- Archives, through the engine's archive writer.

    struct ArchiveForm
    {
        const char* name;
        bool blocksInfoAfterHeader;
        bool streamed;
        CompressionType compression;
    };
    const ArchiveForm kArchiveForms[] = {
        {"stored", false, false, kCompressionNone},
        {"lz4-chunks", true, false, kCompressionLz4},
        {"lz4-chunks-info-last", false, false, kCompressionLz4},
        {"streamed", false, true, kCompressionNone},
    };

    bool WriteArchive(const ArchiveForm& form, const std::string& path)
    {
        std::string text;
        for (int i = 0; text.size() < 3000; ++i)
            text += "node " + std::to_string(i) + " of a small archive; ";
        const uint32_t split = 1200;
        ArchiveStorageWriter writer;
        return writer.Open(path.c_str(), form.blocksInfoAfterHeader, false) &&
               writer.BeginBlock(form.streamed, form.compression, 1, form.streamed ? 0xFFFFFFFFu : 1024) &&
               writer.AddData(text.data(), text.size()) && writer.AddNode("CAB-first", 4, 0, split) &&
               writer.AddNode("CAB-first.resS", 0, split, text.size() - split) && writer.Finish(nullptr);
    }

    // Each archive form, with prefix in front when it is not empty.
    bool WriteArchiveSeeds(const std::string& folder, const std::vector<uint8_t>& prefixes)
    {
        const std::string scratch = folder + "/.archive";
        for (const ArchiveForm& form : kArchiveForms)
        {
            if (!WriteArchive(form, scratch))
            {
                std::fprintf(stderr, "cannot write the %s archive seed\n", form.name);
                return false;
            }
            std::string archive;
            if (!ReadStringFromFile(&archive, scratch))
                return false;
            if (prefixes.empty() && !Save(folder, std::string(form.name) + ".vexel3d", archive))
                return false;
            for (uint8_t prefix : prefixes)
                if (!Save(folder, std::string(form.name) + "-" + std::to_string(prefix) + ".seed", std::string(1, char(prefix)) + archive))
                    return false;
        }
        return std::remove(scratch.c_str()) == 0;
    }

    // ---- Type trees: one tree with a string, a number and an array, in every stored form.

    void SetNode(TypeTree& tree, const TypeTreeIterator& it, const char* type, const char* name, int32_t size, bool isArray = false)
    {
        tree.SetType(it, type);
        tree.SetName(it, name);
        TypeTreeNode& node = tree.GetNode(it);
        node.m_ByteSize = size;
        node.m_IsArray = isArray ? 1 : 0;
        node.m_Version = 1;
        node.m_Index = -1;
        node.m_MetaFlag = 0;
    }

    void AddArray(TypeTree& tree, const TypeTreeIterator& parent, const char* type, const char* name, const char* element, int32_t elementSize)
    {
        const TypeTreeIterator field = tree.AddChildNode(parent);
        SetNode(tree, field, type, name, -1);
        const TypeTreeIterator array = tree.AddChildNode(field);
        SetNode(tree, array, "Array", "Array", -1, true);
        SetNode(tree, tree.AddChildNode(array), "int", "size", 4);
        SetNode(tree, tree.AddChildNode(array), element, "data", elementSize);
    }

    void BuildSampleTree(TypeTree& tree)
    {
        SetNode(tree, tree.Root(), "FuzzSample", "Base", -1);
        AddArray(tree, tree.Root(), "string", "m_Name", "char", 1);
        SetNode(tree, tree.AddChildNode(tree.Root()), "int", "m_Count", 4);
        AddArray(tree, tree.Root(), "vector", "m_Values", "float", 4);
        SetNode(tree, tree.AddChildNode(tree.Root()), "SampleLocalName", "m_Local", 8);
    }

    template<class T> void Put(Bytes& out, T value, bool swap)
    {
        if (swap)
            SwapEndianBytes(value);
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
        out.insert(out.end(), bytes, bytes + sizeof(T));
    }

    void PutText(Bytes& out, const char* text) { out.insert(out.end(), text, text + std::strlen(text) + 1); }

    Bytes BlobForm(const TypeTree& tree, bool swap)
    {
        Bytes out;
        Put(out, uint32_t(tree.GetNodeCount()), swap);
        Put(out, uint32_t(tree.GetStringBuffer().size()), swap);
        for (const TypeTreeNode& node : tree.GetNodes())
        {
            Put(out, node.m_Version, swap);
            Put(out, node.m_Level, swap);
            Put(out, node.m_IsArray, swap);
            Put(out, node.m_TypeStrOffset, swap);
            Put(out, node.m_NameStrOffset, swap);
            Put(out, node.m_ByteSize, swap);
            Put(out, node.m_Index, swap);
            Put(out, node.m_MetaFlag, swap);
        }
        out.insert(out.end(), tree.GetStringBuffer().begin(), tree.GetStringBuffer().end());
        return out;
    }

    void PutRecursive(Bytes& out, const TypeTreeIterator& it, int version, bool swap)
    {
        const TypeTreeNode& node = it.GetNode();
        PutText(out, it.Type());
        PutText(out, it.Name());
        Put(out, node.m_ByteSize, swap);
        if (version == 3)
        {
            Put(out, int32_t(node.m_IsArray), swap);
            Put(out, int32_t(node.m_Version), swap);
        }
        else
        {
            if (version == 2)
                Put(out, int32_t(0), swap);
            Put(out, node.m_Index, swap);
            Put(out, int32_t(node.m_IsArray), swap);
            Put(out, int32_t(node.m_Version), swap);
            Put(out, int32_t(node.m_MetaFlag), swap);
        }
        int32_t children = 0;
        for (TypeTreeIterator child = it.Children(); !child.IsNull(); child = child.Next())
            ++children;
        Put(out, children, swap);
        for (TypeTreeIterator child = it.Children(); !child.IsNull(); child = child.Next())
            PutRecursive(out, child, version, swap);
    }

    bool WriteTypeTreeSeeds(const std::string& folder)
    {
        TypeTree tree;
        BuildSampleTree(tree);
        for (uint8_t form = 0; form < fuzz::kTypeTreeVersionCount; ++form)
        {
            const int version = fuzz::kTypeTreeVersions[form];
            for (bool swap : {false, true})
            {
                Bytes seed{uint8_t(form | (swap ? fuzz::kTypeTreeSwapBit : 0))};
                if (TypeTree::UsesBlobForm(version))
                {
                    const Bytes blob = BlobForm(tree, swap);
                    seed.insert(seed.end(), blob.begin(), blob.end());
                }
                else
                    PutRecursive(seed, tree.Root(), version, swap);
                if (!Save(folder, "version" + std::to_string(version) + (swap ? "-swapped" : "") + ".seed", seed))
                    return false;
            }
        }
        return true;
    }

    // ---- Texts.

    bool WriteTexts(const std::string& folder, const std::vector<std::string>& texts)
    {
        for (size_t i = 0; i < texts.size(); ++i)
            if (!Save(folder, "seed" + std::to_string(i), texts[i]))
                return false;
        return true;
    }

    std::string Arguments(std::initializer_list<const char*> arguments)
    {
        std::string joined;
        for (const char* argument : arguments)
        {
            if (!joined.empty())
                joined += '\0';
            joined += argument;
        }
        return joined;
    }

#if VEXEL_FUZZ_SHADER_SEEDS
    // The builder's shaders as text, a zero byte and their blob; the same with the blob cut short
    // and with no blob; and a text using the render-state commands and sub-program items.
    bool WriteShaderSeeds(const std::string& folder)
    {
        int index = 0;
        for (const BuiltinShaderContent& shader : MakeBuiltinShaders())
        {
            Bytes full(shader.text.begin(), shader.text.end());
            full.push_back(0);
            const size_t textEnd = full.size();
            full.insert(full.end(), shader.blob.begin(), shader.blob.end());
            const Bytes cut(full.begin(), full.begin() + std::ptrdiff_t(textEnd + shader.blob.size() / 2));
            const Bytes textOnly(shader.text.begin(), shader.text.end());
            for (const Bytes* seed : {static_cast<const Bytes*>(&full), &cut, &textOnly})
                if (!Save(folder, "shader-" + std::to_string(index++), *seed))
                    return false;
        }
        return Save(folder, "shader-commands",
                    std::string("Shader \"Seed/Commands\" {\n"
                                "  Properties {\n"
                                "    [HDR] _Color (\"Color\", Color) = (1.0, 0.5, 0.25, 1.0)\n"
                                "    _MainTex (\"Texture\", 2D) = \"white\" {}\n"
                                "    _Cut (\"Cut\", Range(0.0, 1.0)) = 0.5\n"
                                "  }\n"
                                "  Category {\n"
                                "    Cull Off ZWrite Off\n"
                                "    SubShader {\n"
                                "      Tags { \"Queue\" = \"Transparent\" }\n"
                                "      LOD 100\n"
                                "      Pass {\n"
                                "        Name \"Main\"\n"
                                "        Blend SrcAlpha OneMinusSrcAlpha, One Zero BlendOp Add\n"
                                "        ZTest [_ZTest] ColorMask RGB Offset -1.0, -1.0\n"
                                "        Stencil { Ref 2 Comp Always Pass Replace }\n"
                                "        Fog { Mode Linear Color (1.0, 1.0, 1.0, 1.0) }\n"
                                "        BindChannels { Bind \"vertex\", vertex Bind \"texcoord\", texcoord0 }\n"
                                "        Program \"vp\" { SubProgram \"gles3 \" { Keywords { \"SPOT\" } Vector 0 [_Color] "
                                "ConstBuffer \"CB\" 16 Matrix 0 [_M] SetTexture 0 [_MainTex] 2D 0 GpuProgramIndex 0 \"code\" } }\n"
                                "        Program \"fp\" { SubProgram { \"\" } }\n"
                                "        SetTexture [_MainTex] { combine texture * primary double, texture }\n"
                                "      }\n"
                                "      GrabPass { Name \"Grab\" \"_Grabbed\" }\n"
                                "    }\n"
                                "  }\n"
                                "  Fallback Off\n"
                                "}\n"));
    }
#endif

#ifdef VEXEL_FUZZ_SEED_MESHES
    // ---- Meshes: the content builder's built-in meshes, through every reader, plain and packed.

    bool WriteMeshSeeds(const std::string& folder)
    {
        RegisterMeshFuzzClasses();
        bool ok = true;
        for (Mesh* mesh : {MakeBuiltinCubeMesh(), MakeBuiltinQuadMesh()})
        {
            if (mesh == nullptr)
                return false;
            const std::string name = mesh->GetName();
            for (uint8_t mode = 0; mode < 4; ++mode)
            {
                // The swapped readers get the stream as it is: a valid start for mutation all the same.
                ok = ok && Save(folder, name + "-" + std::to_string(mode), MeshFuzzSeed(*mesh, mode));
            }
            mesh->m_MeshCompression = 2;
            ok = ok && Save(folder, name + "-packed", MeshFuzzSeed(*mesh, 0));
            Object::DeleteObject(mesh);
        }
        return ok;
    }
#endif

#ifdef VEXEL_FUZZ_ANIMATION_SEEDS
    // ---- Clips: a clip's records, none, and one compressed curve whose slope count does not fit its
    // keys, laid out in the byte order each reader expects, for every reader; and muscle clips.

    // A muscle clip's two fields and the binding table after them: a default muscle clip of size 0,
    // one with every store, and one whose dense store holds fewer samples than its frames need, for
    // every reader.
    bool WriteMuscleClipSeeds(const std::string& folder)
    {
        MuscleClipRecords empty, full, malformed;
        empty.m_MuscleClip.GetOrCreateRecord();
        ClipFormatSamples::MuscleClip(full, {3, 2, 4, 2});
        ClipFormatSamples::MuscleClip(malformed, {2, 2, 3, 1});
        malformed.m_MuscleClip.GetRecord()->m_Clip->m_DenseClip.m_SampleArraySize = 5;
        const std::pair<const char*, MuscleClipRecords*> samples[] = {
            {"muscle-empty", &empty}, {"muscle", &full}, {"muscle-malformed", &malformed}};
        bool ok = true;
        for (const auto& sample : samples)
            for (uint8_t mode = kClipFuzzMuscleClip; mode < kClipFuzzMuscleClip + 4; ++mode)
            {
                ClipStreamLayout::StoredBytes stored((mode & kClipFuzzSwapped) != 0);
                stored.Record(*sample.second);
                Bytes seed{mode};
                seed.insert(seed.end(), stored.Bytes().begin(), stored.Bytes().end());
                ok = ok && Save(folder, std::string(sample.first) + "-" + std::to_string(mode), seed);
            }
        return ok;
    }

    // Whole clips: an empty one, and one with every list, a muscle clip and events.
    bool WriteWholeClipSeeds(const std::string& folder)
    {
        AnimationClip empty(kMemAnimation, kNoRegistration), full(kMemAnimation, kNoRegistration);
        empty.SetName("Empty");
        full.SetName("Full");
        AnimationClipStoredFields& s = full.GetStored();
        const ClipFormatRecords records = ClipFormatSamples::Clip(2, 3);
        s.m_RotationCurves = records.m_RotationCurves;
        s.m_PositionCurves = records.m_PositionCurves;
        s.m_FloatCurves = records.m_FloatCurves;
        s.m_PPtrCurves = records.m_PPtrCurves;
        MuscleClipRecords muscle;
        ClipFormatSamples::MuscleClip(muscle, {2, 1, 3, 1});
        s.m_MuscleClip.Swap(muscle.m_MuscleClip);
        s.m_ClipBindingConstant = records.m_ClipBindingConstant;
        for (float time : {0.25f, 0.5f, 2.0f})
        {
            AnimationEvent event;
            event.time = time;
            event.functionName = "Step";
            event.data = "dust";
            s.m_Events.push_back(event);
        }
        bool ok = true;
        for (const auto& sample : {std::make_pair("whole-empty", &empty), std::make_pair("whole", &full)})
            for (uint8_t mode = kClipFuzzWholeClip; mode < kClipFuzzWholeClip + 4; ++mode)
            {
                ClipStreamLayout::StoredBytes stored((mode & kClipFuzzSwapped) != 0);
                stored.WholeClip(*sample.second);
                Bytes seed{mode};
                seed.insert(seed.end(), stored.Bytes().begin(), stored.Bytes().end());
                ok = ok && Save(folder, std::string(sample.first) + "-" + std::to_string(mode), seed);
            }
        return ok;
    }

    // A legacy component with two clip references and an older culling value, as the engine's
    // writer lays it out (plain and through the matching reader).
    bool WriteAnimationSeeds(const std::string& folder)
    {
        Animation animation(kMemAnimation, kNoRegistration);
        dynamic_array<InstanceID> clips(kMemAnimation);
        clips.push_back(2);
        clips.push_back(4);
        animation.SetClips(clips);
        animation.SetDefaultClip(2);
        animation.SetWrapMode(2);
        animation.SetCullingType(3);
        dynamic_array<uint8_t> written(kMemTempAlloc);
        MemoryCacheWriter cacher(written);
        StreamedDataWriter writer;
        writer.SetupWrite(cacher);
        animation.Transfer(writer);
        writer.CompleteWriting();
        bool ok = true;
        for (uint8_t mode : {uint8_t(kClipFuzzAnimation), uint8_t(kClipFuzzAnimation | kClipFuzzTypeTree)})
        {
            Bytes seed{mode};
            seed.insert(seed.end(), written.begin(), written.end());
            ok = ok && Save(folder, "animation-" + std::to_string(mode), seed);
        }
        return ok;
    }

    bool WriteClipSeeds(const std::string& folder)
    {
        ClipFormatRecords malformed = ClipFormatSamples::Clip(2, 3);
        malformed.m_CompressedRotationCurves[1].m_Slopes.m_NumItems = 18;
        const std::pair<const char*, ClipFormatRecords> samples[] = {
            {"clip", ClipFormatSamples::Clip(3, 4)}, {"empty", ClipFormatRecords()}, {"malformed", malformed}};
        bool ok = true;
        for (const auto& sample : samples)
            for (uint8_t mode = 0; mode < 8; ++mode)
            {
                ClipStreamLayout::StoredBytes stored((mode & kClipFuzzSwapped) != 0);
                stored.Clip(sample.second);
                Bytes seed{mode};
                seed.insert(seed.end(), stored.Bytes().begin(), stored.Bytes().end());
                ok = ok && Save(folder, std::string(sample.first) + "-" + std::to_string(mode), seed);
            }
        return ok && WriteMuscleClipSeeds(folder) && WriteWholeClipSeeds(folder) && WriteAnimationSeeds(folder);
    }
#endif

#ifdef VEXEL_FUZZ_PARTICLE_SEEDS
    // ---- Particle systems: one with the defaults and one whose curves, colours and modules
    // differ, through every reader.

    bool WriteParticleSeeds(const std::string& folder)
    {
        RegisterParticleFuzzClasses();
        bool ok = true;
        for (int variant = 0; variant < 2; ++variant)
        {
            ParticleSystem* system = static_cast<ParticleSystem*>(Object::Produce(ParticleSystem::kClassID, 0, kMemBaseObject, kRegisterLocking));
            if (system == nullptr)
                return false;
            if (variant == 1)
            {
                system->GetSettings().startDelay.minMaxState = kMinMaxRandomBetweenTwoCurves;
                system->GetSettings().startDelay.maxCurve.InsertKey(Keyframe(0.5f, 3.0f));
                system->GetInitialModule().startColor.minMaxState = kMinMaxGradientRandomBetweenTwoGradients;
                system->GetInitialModule().startColor.maxGradient.m_NumColorKeys = 3;
                system->GetInitialModule().maxNumParticles = 64;
                system->GetUVModule().enabled = true;
                system->GetUVModule().tilesX = 4;
                InitialModule& initial = system->GetInitialModule();
                initial.gravityModifier = 1.0f;
                initial.rotation3D = true;
                initial.startSpeed.minMaxState = kMinMaxRandomBetweenTwoConstants;
                EmissionModule& emission = system->GetEmissionModule();
                emission.rate.scalar = 40.0f;
                emission.m_BurstCount = 2;
                emission.burstTime[1] = 0.5f;
                emission.burstMaxCount[1] = 50;
                // The moving modules on, over a mesh shape whose mesh the fuzzed reference names.
                system->GetShapeModule().type = ShapeModule::kMesh;
                system->GetShapeModule().placementMode = ShapeModule::kEdge;
                system->GetVelocityModule().enabled = true;
                system->GetVelocityModule().x.minMaxState = kMinMaxRandomBetweenTwoConstants;
                system->GetForceModule().enabled = true;
                system->GetForceModule().randomizePerFrame = true;
                system->GetClampVelocityModule().enabled = true;
                system->GetClampVelocityModule().separateAxis = true;
                system->GetClampVelocityModule().dampen = 0.5f;
                // The modules that inherit, blow, tint, size and turn, with ranges to repair.
                system->GetInheritVelocityModule().enabled = true;
                system->GetInheritVelocityModule().m_Curve.minMaxState = kMinMaxCurve;
                system->GetExternalForcesModule().enabled = true;
                system->GetColorModule().enabled = true;
                system->GetColorModule().gradient.minMaxState = kMinMaxGradientGradient;
                system->GetColorBySpeedModule().enabled = true;
                system->GetColorBySpeedModule().range = Vector2f(5.0f, 5.0f);
                system->GetSizeModule().enabled = true;
                system->GetSizeModule().curve.minMaxState = kMinMaxRandomBetweenTwoCurves;
                system->GetSizeBySpeedModule().enabled = true;
                system->GetRotationModule().enabled = true;
                system->GetRotationModule().separateAxes = true;
                system->GetRotationBySpeedModule().enabled = true;
                system->GetRotationBySpeedModule().range = Vector2f(3.0f, 3.0f);
            }
            for (uint8_t mode = 0; mode < 4; ++mode)
                ok = ok && Save(folder, "system" + std::to_string(variant) + "-" + std::to_string(mode), ParticleFuzzSeed(*system, mode));
            Object::DeleteObject(system);
        }
        // Renderers: the defaults, and stretched quads sorted by distance with a pivot.
        for (int variant = 0; variant < 2; ++variant)
        {
            auto* renderer =
                static_cast<ParticleSystemRenderer*>(Object::Produce(ParticleSystemRenderer::kClassID, 0, kMemBaseObject, kRegisterLocking));
            if (renderer == nullptr)
                return false;
            if (variant == 1)
            {
                renderer->SetRenderMode(ParticleSystemRenderMode::Stretch);
                renderer->SetSortMode(ParticleSystemSortMode::Distance);
                renderer->m_Pivot = Vector3f(0.0f, 2.0f, 0.0f);
                renderer->m_MinParticleSize = 0.1f;
                renderer->m_VelocityScale = 1.0f;
            }
            for (uint8_t mode = 0; mode < 4; ++mode)
                ok = ok && Save(folder, "renderer" + std::to_string(variant) + "-" + std::to_string(mode),
                                ParticleFuzzSeed(*renderer, uint8_t(mode | kParticleFuzzRenderer)));
            Object::DeleteObject(renderer);
        }
        return ok;
    }
#endif

#ifdef VEXEL_FUZZ_IMAGE_SEEDS
    // ---- Images: the engine's own PNG and JPEG files, and PNG layouts its writer never makes
    // (palette with transparency, interlaced; 16-bit grey; a gamma chunk), behind format bytes.

    bool WriteImageSeeds(const std::string& folder)
    {
        Image gradient(24, 16, kTexFormatRGBA32);
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 24; ++x)
            {
                uint8_t* p = gradient.GetRowPtr(y) + x * 4;
                p[0] = uint8_t(x * 10), p[1] = uint8_t(y * 15), p[2] = uint8_t(x * y), p[3] = uint8_t(255 - x * 5);
            }
        Image rgb(24, 16, kTexFormatRGB24);
        rgb.BlitImage(gradient, 0);
        std::vector<Bytes> files;
        for (const ImageReference* image : {static_cast<const ImageReference*>(&gradient), static_cast<const ImageReference*>(&rgb)})
        {
            dynamic_array<uint8_t> png;
            if (!EncodeImageToPNG(*image, png))
                return false;
            files.emplace_back(png.begin(), png.end());
        }
        dynamic_array<uint8_t> jpeg;
        if (!EncodeImageToJPG(rgb, jpeg, 75))
            return false;
        files.emplace_back(jpeg.begin(), jpeg.end());
        pngfixtures::PngSpec palette;
        palette.width = 9, palette.height = 7, palette.colorType = PNG_COLOR_TYPE_PALETTE, palette.interlace = true;
        palette.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        palette.transparency = {0, 128};
        for (int32_t i = 0; i < 9 * 7; ++i)
            palette.rows.push_back(uint8_t(i % 3));
        pngfixtures::PngSpec grey;
        grey.width = 3, grey.height = 2, grey.colorType = PNG_COLOR_TYPE_GRAY, grey.bitDepth = 16;
        grey.rows = {0x34, 0x12, 0, 0, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6};
        pngfixtures::PngSpec gamma;
        gamma.width = 2, gamma.height = 2, gamma.colorType = PNG_COLOR_TYPE_RGB, gamma.gamma = 1.0 / 2.2;
        gamma.rows = {128, 128, 128, 0, 64, 255, 10, 20, 30, 200, 100, 50};
        for (const pngfixtures::PngSpec* spec : {&palette, &grey, &gamma})
            files.push_back(pngfixtures::MakePng(*spec));
        int index = 0;
        for (const Bytes& file : files)
            for (uint8_t choice : {uint8_t(0x00), uint8_t(0x81), uint8_t(0x04)})
            {
                Bytes seed(1, choice);
                seed.insert(seed.end(), file.begin(), file.end());
                if (file.empty() || !Save(folder, "image-" + std::to_string(index++), seed))
                    return false;
            }
        return true;
    }
#endif

#ifdef VEXEL_FUZZ_FONT_SEEDS
    // ---- Fonts: the built-in font's file (DejaVu Sans) behind each form byte, and the serialized
    // Font objects of a static font with a few glyphs and of a dynamic one embedding that file.

    bool WriteFontSeeds(const std::string& folder)
    {
        std::ifstream in(VEXEL_FUZZ_FONT_FILE, std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (file.empty())
        {
            std::fprintf(stderr, "cannot read the font file %s\n", VEXEL_FUZZ_FONT_FILE);
            return false;
        }
        bool ok = true;
        for (uint8_t mode : {uint8_t(0x00), uint8_t(0x02), uint8_t(0x0C)})
        {
            Bytes seed(1, mode);
            seed.insert(seed.end(), file.begin(), file.end());
            ok = ok && Save(folder, "font-file-" + std::to_string(mode), seed);
        }
        RegisterFontFuzzClasses();
        for (const bool dynamic : {false, true})
        {
            Font* font = static_cast<Font*>(Object::Produce(kClassID_Font, 0, kMemBaseObject, kRegisterLocking));
            font->SetDefaultValues();
            font->SetName(dynamic ? "Dynamic" : "Static");
            font->m_FontSize = 16;
            if (dynamic)
            {
                font->m_ConvertCase = Font::kDynamicFont;
                font->m_FontNames.push_back(EngineString("DejaVu Sans"));
                font->SetFontData(reinterpret_cast<const uint8_t*>(file.data()), file.size());
            }
            else
            {
                dynamic_array<CharacterInfo> rects(kMemFont);
                for (uint32_t c : {uint32_t('A'), uint32_t('g'), uint32_t(' ')})
                {
                    CharacterInfo info;
                    info.index = c;
                    info.uv = Rectf(0.1f * float(c % 7), 0.0f, 0.1f, 0.2f);
                    info.vert = Rectf(0.0f, 12.0f, 8.0f, -12.0f);
                    info.advance = 9.0f;
                    rects.push_back(info);
                }
                font->SetCharacterRects(rects);
                font->m_KerningValues[Font::KerningPair(uint16_t('A'), uint16_t('g'))] = -1.0f;
            }
            dynamic_array<uint8_t> bytes(kMemTempAlloc);
            WriteObjectToVector(*font, bytes);
            Bytes seed(1, kFontFuzzSerialized);
            seed.insert(seed.end(), bytes.begin(), bytes.end());
            ok = ok && Save(folder, std::string("font-object-") + (dynamic ? "dynamic" : "static"), seed);
            Object::DeleteObject(font);
        }
        return ok;
    }
#endif

#ifdef VEXEL_FUZZ_AUDIO_SEEDS
    // ---- Sound files: a WAVE, an Ogg Vorbis file and a bank of all three sample forms, behind
    // each load byte.

    bool WriteAudioSeeds(const std::string& folder)
    {
        std::vector<float> sine(2400);
        std::vector<int16_t> pcm(2400);
        for (size_t i = 0; i < sine.size(); ++i)
        {
            sine[i] = 0.5f * float(std::sin(double(i) * 0.0575));
            pcm[i] = int16_t(sine[i] * 32767.0f);
        }
        const Bytes ogg = EncodeVorbisFile(sine, 1, 48000);
        if (ogg.empty())
            return false;
        const Bytes files[] = {WriteWaveFile(pcm, 1, 48000), ogg,
                               WriteSoundBank({MakePcm16Entry(pcm, 2, 24000), MakeFloatEntry(sine, 1, 48000), MakeVorbisEntry(sine, 1, 48000)})};
        const char* const names[] = {"wave", "ogg", "bank"};
        bool ok = true;
        for (size_t i = 0; i < 3; ++i)
            for (uint8_t mode : {uint8_t(0), uint8_t(1), uint8_t(2)})
            {
                Bytes seed(1, uint8_t(mode | (i == 2 ? 4 : 0)));
                seed.insert(seed.end(), files[i].begin(), files[i].end());
                ok = ok && Save(folder, std::string(names[i]) + "-" + std::to_string(mode), seed);
            }
        return ok;
    }
#endif

    struct SeedTarget
    {
        const char* target;
        std::function<bool(const std::string&)> write;
    };

    const SeedTarget kTargets[] = {
        {"archive_reader_fuzzer", [](const std::string& folder) { return WriteArchiveSeeds(folder, {}); }},
        // The first byte chooses the pieces: 1 byte each, 7 then growing, and a copy to a stored
        // archive in pieces of 16 then growing.
        {"archive_converter_fuzzer", [](const std::string& folder) { return WriteArchiveSeeds(folder, {0x00, 0x07, 0x90}); }},
        {"type_tree_fuzzer", WriteTypeTreeSeeds},
#ifdef VEXEL_FUZZ_SEED_MESHES
        {"mesh_reader_fuzzer", WriteMeshSeeds},
#endif
#ifdef VEXEL_FUZZ_ANIMATION_SEEDS
        {"animation_clip_fuzzer", WriteClipSeeds},
#endif
        {"property_list_fuzzer", [](const std::string& folder) {
             return WriteTexts(folder, {
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                 "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n"
                 "\t<key>CFBundleIdentifier</key>\n\t<string>org.vexel.player</string>\n"
                 "\t<key>CFBundleVersion</key>\n\t<string>1.0</string>\n"
                 "\t<key>UIRequiredDeviceCapabilities</key>\n\t<array>\n\t\t<string>arm64</string>\n\t</array>\n"
                 "\t<key>UIStatusBarHidden</key>\n\t<true/>\n</dict>\n</plist>\n",
                 "<plist><dict><key>Name</key><string>A &amp; B &#x41; &#66; &lt;&gt;&quot;&apos;</string>"
                 "<key>Count</key><integer>-12</integer><key>Ratio</key><real>0.5e3</real><key>Off</key><false/>"
                 "<key>List</key><array><string>x</string><dict/><array/></array><key>Bytes</key><data>AQID\nBAU=</data>"
                 "<key>When</key><date>2024-01-02T03:04:05Z</date><key>Empty</key><string/></dict></plist>",
                 "<integer>9223372036854775807</integer>",
             });
         }},
        {"command_line_fuzzer", [](const std::string& folder) {
             return WriteTexts(folder, {
                 Arguments({"vexel-player", "-batchmode", "-frames", "5", "-screenshot", "shot.png", "-screenshot-every", "2"}),
                 Arguments({"vexel-player", "-datafolder", "Data", "-stackTraceLogType", "Full", "-logFile", "-"}),
                 Arguments({"vexel-player", "-FRAMES", "-3", "-frames", "7", "-", "--", "-automated"}),
             });
         }},
#if VEXEL_FUZZ_SHADER_SEEDS
        {"shader_parse_fuzzer", WriteShaderSeeds},
#endif
#ifdef VEXEL_FUZZ_FONT_SEEDS
        {"font_fuzzer", WriteFontSeeds},
#endif
#ifdef VEXEL_FUZZ_AUDIO_SEEDS
        {"audio_clip_fuzzer", WriteAudioSeeds},
#endif
#ifdef VEXEL_FUZZ_IMAGE_SEEDS
        {"image_decode_fuzzer", WriteImageSeeds},
#endif
#ifdef VEXEL_FUZZ_PARTICLE_SEEDS
        {"particle_system_fuzzer", WriteParticleSeeds},
#endif
        // A URL, a zero byte, then header text whose first line is also a redirect's Location.
        {"url_header_fuzzer", [](const std::string& folder) {
             return WriteTexts(folder, {
                 std::string("http://user:secret@127.0.0.1:8080/a/b/../c?x=1#top") + '\0' +
                     "/landing?y=2\nStatus: HTTP/1.1 302 moved temporarily\r\nLocation: /landing?y=2\r\nContent-Length: 0\r\n",
                 std::string("https://[::1]:443/secure") + '\0' +
                     "//other.example:8443/x\nContent-Type: text/plain\ncontent-type:   text/html\nX-Empty:\nno colon\nContent-Length: 18446744073709551615\n",
                 std::string("file:///var/mobile/Documents/a%20b.txt") + '\0' + "../up\nSet-Cookie: a=b; Path=/\r\n\r\n",
             });
         }},
        // Even first byte: response header text, a zero byte, an error text; odd: an events file.
        {"cloud_input_fuzzer", [](const std::string& folder) {
             return WriteTexts(folder, {
                 std::string(1, '\0') + "HTTP/1.1 200 OK\r\nETag: \"abc\"\r\ncontent-type: text/plain\r\n",
                 std::string("\x02Status: HTTP/1.1 304 Not Modified\r\netag: x\r\nno colon\r\n") + '\0' + "404 Not Found",
                 std::string("\x0f(2){\"a\":1}\n{\"b\":2}\n(3)\n(ab)x\ncut"),
             });
         }},
        // The first byte chooses pieces and announced length: plain bodies, then the archives a
        // bundle download brings, in 1-byte pieces after their true length and in pieces of 4
        // after a shorter one.
        {"download_body_fuzzer", [](const std::string& folder) {
             return WriteTexts(folder, {std::string(1, char(0x01)) + "hello from a download body", std::string(1, char(0x04)) + std::string(300, 'x')}) &&
                    WriteArchiveSeeds(folder, {0x01, 0x1A});
         }},
        {"cache_info_fuzzer", [](const std::string& folder) {
             return WriteTexts(folder, {"1700000000\n1\n1690000000\n", "1700000000\n",
                                        "-1\n1700000000\n2\nCAB-first\nCAB-first.resS\n", "-1\n1700000000\n0\n"});
         }},
        // The root byte (XmlSerializerFuzzer.cpp: save-entry list, save-entry array, world document,
        // step tree), then a document of that root: as the serializer writes it, and in other layouts.
        {"xml_serializer_fuzzer", [](const std::string& folder) {
             const std::string namespaces = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";
             const std::string entries =
                 "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ArrayOfSaveEntry" + namespaces +
                 ">\n  <SaveEntry>\n    <key>count</key>\n    <value xsi:type=\"xsd:int\">7</value>\n  </SaveEntry>\n"
                 "  <SaveEntry>\n    <key>big</key>\n    <value xsi:type=\"xsd:long\">1099511627776</value>\n  </SaveEntry>\n"
                 "  <SaveEntry>\n    <key>ratio</key>\n    <value xsi:type=\"xsd:float\">0.1</value>\n  </SaveEntry>\n"
                 "  <SaveEntry>\n    <key>name</key>\n    <value xsi:type=\"xsd:string\">a&lt;b</value>\n  </SaveEntry>\n"
                 "  <SaveEntry>\n    <key>flag</key>\n    <value xsi:type=\"xsd:boolean\">true</value>\n  </SaveEntry>\n"
                 "  <SaveEntry>\n    <key>none</key>\n  </SaveEntry>\n  <SaveEntry xsi:nil=\"true\" />\n</ArrayOfSaveEntry>\n";
             const std::string world =
                 "<WorldDocument" + namespaces +
                 "><world world_version=\"1.01\" world_name=\"Canyon &amp; co\" share_id=\"\"><skyColor r=\"127\" g=\"127\" b=\"127\" a=\"255\" />"
                 "<showBaseObject>true</showBaseObject><objects><WorldObjectDef id=\"rock\" material_overrides_children=\"true\" name=\"\">"
                 "<children><ChildPlacement id=\"rock\" event_delay=\"0.75\"><position x=\"0\" y=\"-2.5\" z=\"1E+20\" /></ChildPlacement>"
                 "</children><position x=\"INF\" y=\"NaN\" z=\"-0\" /></WorldObjectDef></objects><cells><PatternCell loc=\"133\" class=\"1\" />"
                 "</cells><steps><root><children><Step xsi:type=\"StepEvent\" eventID=\"loop\" repeat_condition=\"Time\" repeat=\"true\">"
                 "<children><Step xsi:type=\"WaitStep\"><seconds>1.5</seconds></Step></children></Step></children></root></steps>"
                 "</world></WorldDocument>";
             const std::string steps =
                 "<StepEvent xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" eventID=\"a\" repeat_condition=\"Count\">\r\n"
                 "<children><Step i:type=\"StepEvent\"><children><Step i:type=\"WaitStep\" eventID=\"b\"><seconds>2.5E-3</seconds></Step>"
                 "<Step i:nil=\"true\"/><!-- a comment --><Unknown><deep/></Unknown></children></Step></children></StepEvent>";
             auto seed = [](char root, const std::string& document) { return std::string(1, root) + document; };
             return WriteTexts(folder, {seed(0, entries), seed(1, entries), seed(2, world), seed(3, steps),
                                        seed(1, "<ArrayOfSaveEntry><SaveEntry><key>k</key></SaveEntry></ArrayOfSaveEntry>")});
         }},
        // The game's readers (GameReaderFuzzer.cpp): one byte choosing the reader, then a news
        // answer, a save file, or a world file with a step tree whose root is typed or not.
        {"game_reader_fuzzer", [](const std::string& folder) {
             const std::string news = R"([{"id":"1","title":"Canyon \u00e9","summary":"New worlds","link":"https://news.invalid/1","date":"Day 1"},)"
                                      R"({"id":"2","title":"Mesa","summary":null,"link":"http://news.invalid/2"} {"nested":[[{"a":[1,2.5,-3e2,true,false,null]}]]}])";
             const std::string namespaces = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";
             const std::string save =
                 "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ArrayOfSaveEntry" + namespaces +
                 ">\n  <SaveEntry>\n    <key>Level</key>\n    <value xsi:type=\"xsd:int\">7</value>\n  </SaveEntry>\n"
                 "  <SaveEntry>\n    <key>Boosts</key>\n    <value xsi:type=\"xsd:long\">1099511627776</value>\n  </SaveEntry>\n"
                 "  <SaveEntry>\n    <key>Volume</key>\n    <value xsi:type=\"xsd:float\">0.5</value>\n  </SaveEntry>\n"
                 "  <SaveEntry>\n    <key>Name</key>\n    <value xsi:type=\"xsd:string\">a&lt;b</value>\n  </SaveEntry>\n</ArrayOfSaveEntry>\n";
             const auto world = [&](const char* root) {
                 return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<WorldDocument" + namespaces +
                        "><world world_version=\"1.01\" world_name=\"Canyon\"><objects><WorldObjectDef id=\"rock\" name=\"\"><children>"
                        "<ChildPlacement id=\"rock\" event_delay=\"0.75\"><position x=\"0\" y=\"-2.5\" z=\"1\" /></ChildPlacement></children>"
                        "</WorldObjectDef></objects><patterns><items><PatternData><cells><PatternCell loc=\"133\" class=\"0\" /></cells>"
                        "</PatternData></items></patterns><steps>" + std::string(root) + "<children><Step xsi:type=\"StepEvent\" eventID=\"loop\">"
                        "<children><Step xsi:type=\"DelayStep\" eventID=\"d\" /><Step xsi:type=\"MessageStep\" message=\"Hi\" /></children></Step>"
                        "</children></root></steps></world></WorldDocument>";
             };
             return WriteTexts(folder, {std::string(1, '\0') + news, std::string(1, '\0') + "[[[[]]]]", std::string(1, '\1') + save,
                                        std::string(1, '\2') + world("<root eventID=\"Root\">"),
                                        std::string(1, '\2') + world("<root xsi:type=\"StepEvent\" eventID=\"Root\">")});
         }},
        // The player's files (PlayerFileFuzzer.cpp): an input script, a Game Center file.
        {"player_file_fuzzer", [](const std::string& folder) {
             const std::string input = "# a tap, a controller and keys\n2 touch 1 began 160 240 2\n3 touch 1 moved 170 250\n4 touch 1 ended\n"
                                       "5 controller 1 connect extended wireless Pad Maker\n6 controller 1 button buttonA 1\n"
                                       "7 controller 1 stick leftThumbstick -0.5 1\n8 key 32 down\n9 key 32 up\n10 keyboard type hello world\n"
                                       "11 keyboard return\n12 sheet cancel\n13 gamecenter close\n";
             const std::string gameCenter = "# the account and its boards\nplayer G:1 Ace Pilot\nsignin signs-in\nachievement first 10 First flight\n"
                                            "leaderboard canyon Canyon best\nscore canyon G:1 1200 Ace Pilot\nscore canyon G:2 900 Wing\n";
             return WriteTexts(folder, {std::string(1, '\0') + input, std::string(1, '\1') + gameCenter,
                                        std::string(1, '\1') + "signin refuses The account is locked.\n"});
         }},
    };
}

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <target> <folder>\n", argv[0]);
        return 2;
    }
    RuntimeInitialize();
    for (const SeedTarget& target : kTargets)
        if (std::strcmp(target.target, argv[1]) == 0)
            return target.write(argv[2]) ? 0 : 1;
    std::fprintf(stderr, "%s: no seeds for target %s\n", argv[0], argv[1]);
    return 2;
}
