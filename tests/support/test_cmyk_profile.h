#pragma once

// A CMYK output profile made with Little CMS itself, for tests and benchmarks
// that need a real ICC transform without shipping a profile file.
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace velmor::test_support {

using Bytes = std::vector<std::uint8_t>;

// A press-like model that is linear in the inks (so the profile's table
// interpolates it exactly): no ink is the paper white L 100, full ink of all
// four is L 0 with no colour.
inline cmsCIELab lab_of_inks(double c, double m, double y, double k)
{
    return {100.0 - 25.0 * (c + m + y + k), 40.0 * (m - c), 40.0 * (y - m)};
}

inline int cmyk_to_lab_sampler(cmsUInt16Number const in[], cmsUInt16Number out[], void*)
{
    cmsCIELab const lab = lab_of_inks(in[0] / 65535.0, in[1] / 65535.0, in[2] / 65535.0, in[3] / 65535.0);
    cmsFloat2LabEncoded(out, &lab);
    return 1;
}

// The inverse direction only for neutrals, all four inks alike, so that the
// darkest colour the profile can print is the ink model's black (the black
// point that black-point compensation reads).
inline int lab_to_cmyk_sampler(cmsUInt16Number const in[], cmsUInt16Number out[], void*)
{
    cmsCIELab lab;
    cmsLabEncoded2Float(&lab, in);
    double const ink = std::clamp((100.0 - lab.L) / 100.0, 0.0, 1.0);
    for (int i = 0; i < 4; ++i) {
        out[i] = cmsUInt16Number(std::lround(ink * 65535.0));
    }
    return 1;
}

// Identity curves around a sampled table: the A-CLUT-B shape that a version 4
// lutAtoB / lutBtoA tag can store.
inline cmsPipeline* sampled_pipeline(int inputs, int outputs, cmsSAMPLER16 sampler)
{
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, inputs, outputs);
    cmsStage* table = cmsStageAllocCLut16bit(nullptr, 5, inputs, outputs, nullptr);
    cmsStageSampleCLut16bit(table, sampler, nullptr, 0);
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, inputs, nullptr));
    cmsPipelineInsertStage(pipeline, cmsAT_END, table);
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, outputs, nullptr));
    return pipeline;
}

inline Bytes saved(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    Bytes bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// A CMYK output profile built here with Little CMS itself.
inline Bytes make_cmyk_profile(char const* description)
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());

    cmsPipeline* to_lab = sampled_pipeline(4, 3, cmyk_to_lab_sampler);
    cmsWriteTag(profile, cmsSigAToB0Tag, to_lab);
    cmsPipelineFree(to_lab);
    cmsPipeline* to_cmyk = sampled_pipeline(3, 4, lab_to_cmyk_sampler);
    cmsWriteTag(profile, cmsSigBToA0Tag, to_cmyk);
    cmsPipelineFree(to_cmyk);

    if (description) {
        cmsMLU* text = cmsMLUalloc(nullptr, 1);
        cmsMLUsetASCII(text, "en", "US", description);
        cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
        cmsMLUfree(text);
    }
    return saved(profile);
}

} // namespace velmor::test_support
