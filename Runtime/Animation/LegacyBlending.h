// The legacy component's sample step: the curves of every contributing state evaluated at its
// wrapped time, combined per bound curve by weights that honour the states' layers, written into
// transforms, game objects, components and materials, the additive states on top, and one
// notification per animated transform. The component's operations are in Animation.h; these are
// the pieces it is made of.
#pragma once
#include <cstdint>

class AnimationState;
struct BoundCurve;

// Threshold above which a state's weight counts.
constexpr float kLegacyWeightThreshold = 0.0001f;

// Whether a state takes part in the blend (blend mode 0) or the additive step (1).
bool StateContributes(const AnimationState& state);
bool StateIsAdditive(const AnimationState& state);

// The weight rule over states sorted for blending (higher layer first): the selected states form
// one group per run of a layer; each group takes what the groups above left, and the weights are
// normalised to sum to 1 (all 0 when nothing counts). The mask form selects state k by bit k, the
// per-curve form the contributing states with a curve at that bound-curve index.
void ComputeLayerWeights(AnimationState* const* states, int32_t count, uint32_t mask, float* outWeights);
void ComputeLayerWeightsForCurve(AnimationState* const* states, int32_t count, int32_t curveIndex, float* outWeights);

// Writes one float-valued bound curve (kinds 5 to 14); true when a value was written.
bool WriteBoundValue(const BoundCurve& bound, float value);
