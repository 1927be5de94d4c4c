/*
 * Runs a bubble from growing in to its delayed destruction; a click and the height limit both end
 * in PopBubble, and hasPopped lets that happen once.
 */
#include "shell/apps/Bubble.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "shell/input/Clickable.h"

void Bubble::Awake() {
    audioSource = GetComponent<AudioSource>();
    ps = GetComponent<ParticleSystem>();
    if (ps) ps->Stop();
}

void Bubble::OnEnable() {
    if (clickable) clickable->OnClick.Add(this, &Bubble::BubbleClicked);
    if (ps) ps->Stop();
}

void Bubble::OnDisable() {
    if (clickable) clickable->OnClick.Remove(this, &Bubble::BubbleClicked);
}

void Bubble::Start() {
    const float size = Random::Range(kMinSize, kMaxSize);
    GetTransform().SetLocalScale(Vector3::zero());
    Tween::ScaleLocal(Object(), {size, size, size}, kGrowSeconds).SetEase(Ease::InOutSine);
}

void Bubble::Update() {
    if (!hasPopped && GetTransform().Position().y > PopHeight) PopBubble();
}

void Bubble::BubbleClicked() {
    // The object outlives its pop, so a late click must not replay the sound or schedule a second
    // destruction.
    if (hasPopped) return;
    if (audioSource) audioSource->Play();
    PopBubble();
}

void Bubble::PopBubble() {
    hasPopped = true;
    // Only the drawing stops here; the object stays for 2 s so that the burst and the sound can
    // play out.
    if (Renderer* renderer = GetComponent<Renderer>()) renderer->SetEnabled(false);
    if (ps) ps->Play();
    SceneObject::Destroy(Object(), kDestroyDelaySeconds);
}
