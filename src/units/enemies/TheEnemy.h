#pragma once
// One attacking unit on the map: a foot soldier, a car, a tank or an airplane. The wave spawner
// makes it from an enemy template and tells it its road; from then on it runs by itself: it waits
// out its start delay, walks its road waypoint by waypoint while its drawn body turns toward the
// next one, takes hits from towers and rockets, and leaves play killed, at the end of its road or
// blown up by the home defence. Whichever way it leaves, it is switched off, never destroyed, and
// counts itself off the wave; the last one to go asks for the next wave.
#include <cstddef>
#include <vector>

#include "battle/BattleTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Animator.h"

class ThePlayer; // a built tower (units/towers/)

class TheEnemy : public platform::Component {
public:
    // Read only while waiting to set off and at a road's corner: in front of what a walking step
    // reads, so that the engine's part and these share the object's first line, which a walk
    // over the crowd never touches.
    float m_fDelayMove = 0;          // seconds before it sets off; the spawner gives it
    int m_iIndexRoad = 0;            // waypoint being walked to

    // What a walking step reads of the unit, from here to m_ani: two cache lines, which the
    // arena places on line boundaries (TypeArena), so walking a crowd costs two lines a unit
    // here wherever each unit falls.
    static constexpr std::size_t kArenaLineStart = 64;

private:
    // Placement slots of the parts moved every frame, so walking a crowd reads the dense placement
    // store and not each part's scene object. A part's slot is fixed for its life; the handle it
    // was taken from says whether the part is still the same object, so a part swapped or
    // destroyed is looked up again.
    struct PartSlot {
        uint32_t handle = 0, generation = 0;
        uint32_t slot = 0;
    };
    uint32_t ownSlot_ = UINT32_MAX;
    // How many entries after its own hold its parts, when they lie in a row (0 when not): what a
    // step brings up to date, asked for ahead.
    uint32_t rowBelow_ = 0;
    PartSlot renderSlot_;
    PartSlot shadowSlot_;
    // The speed last given to the walk's animator, and which animator: the unit is the only one
    // that sets it, and the freeze factor changes only when a skill starts or ends, so a step
    // writes the animator (a cache line of its own, a whole crowd of them) only then.
    struct GivenSpeed {
        uint32_t handle = 0, generation = 0;
        float speed = 0;
    };
    GivenSpeed aniSpeed_;

public:
    // ---- walking (read every frame) ----
    bool m_bMove = false;            // the start delay is over
    float m_fSpeedMovable = 0;       // map units per second, from TheEnemyConfig on first run
    float m_fSpeedRotation = 0;      // degrees per second, from TheEnemyConfig on first run
    float m_quaGoalDirection = 0;    // facing the drawn body turns toward, degrees
    platform::Vec2 pNextPoision{};   // the point being walked to
    platform::Vec2 m_vShadow{};      // shadow offset from the drawn body
    platform::Ref<platform::SceneObject> m_tranRender; // the drawn body that turns
    platform::Ref<platform::SceneObject> m_tranShadow; // may be absent
    platform::Ref<platform::Animator> m_ani;           // soldiers: the walk of "Render_Soldier"
    // (end of what a walking step reads)
    platform::Vec2 p_vMoveDirection{}; // last direction computed for turning
    float p_fAngle = 0;              // last goal angle, degrees

    // ---- health ----
    int m_iHeart = 0;            // the template holds the base value, the spawner the scaled one
    int m_iMaxHeart = 0;         // health when the unit first ran: the bar's full length
    int m_iNumBringSoldier = 4;  // soldiers a BringSoldier carrier releases when killed

    // ---- road and kind ----
    std::vector<platform::Ref<platform::SceneObject>> m_listRoad; // copy of the road, taken on first run
    ENEMY_TYPE m_eEnemyType = Soldier; // the template gives it
    ROAD m_eRoad = Road_1;             // the spawner (or the releasing carrier) gives it
    EXTRA m_eExtra = Normal;           // the template gives it

    // ---- per-kind values, taken from TheEnemyConfig on first run ----
    float m_iDam = 0;            // hearts it costs at the home (truncated when taken)
    int m_iCoin = 0;             // coins for a kill, before the coin factor
    platform::Vec3 m_vScaleShadow{}; // scale of the ground blast when it explodes

    // ---- parts of the template ----
    platform::Ref<platform::SceneObject> m_tranBarHeart; // health bar; its first child shrinks
    platform::Vec2 m_vScaleBar{1.0f, 1.0f};

    // ---- bookkeeping ----
    platform::Ref<ThePlayer> pthePlayerShotMe;     // tower that shot it last; recorded, not read
    platform::Ref<platform::SceneObject> m_tranThis; // its own object, taken on first run
    bool m_oApplicationQuitting = false;

    // ---- engine steps ----
    void Awake() override;   // counts itself onto the wave
    void Start() override;   // SetRoad, Init, health, soldier variation, first target
    void Update() override;
    // Asked by the engine's walk a few units before this one's turn: the rest of what a step
    // reads (its parts' placement data; the walk asks for the unit's own two lines itself), each
    // a trip to main memory once a crowd outgrows the cache. Hints only; slots not yet learnt
    // are left alone. The shadow's placement itself is not read, only its head and local values.
    [[gnu::always_inline]] void PrefetchHot() const {
        const platform::TransformStore& store = platform::TransformStore::Get();
        if (ownSlot_ != UINT32_MAX) {
            store.Prefetch(ownSlot_);
            store.PrefetchRow(ownSlot_ + 1, rowBelow_);
        }
        if (renderSlot_.handle) {
            store.Prefetch(renderSlot_.slot);
            store.PrefetchInverse(renderSlot_.slot);
        }
        if (shadowSlot_.handle) store.PrefetchLocal(shadowSlot_.slot);
    }
    void OnDisable() override; // counts itself off the wave
    void OnApplicationQuit() override;

    // ---- operations ----
    void HitButllet(int pDam); // towers and rockets
    void Explosion();          // death sound and blast only; the home defence calls it too

    // ---- steps of its own ----
    void SetRoad();
    void Init();
    void DelayTimeMove();
    // Returns false when the unit has just reached the end of its road (and so left play).
    bool Movable();
    void Rotation(platform::Vec2 pTarget);
    void DestroyThisEnemy(); // end of the road
    void BeKill();

    bool IsAirplane() const;

private:
    static void CheckHotLayout(); // compile-time checks only
    // What it has put into a sound loop list and onto the wave, so a switch-off takes back exactly
    // what was given and never more.
    bool countedOnWave_ = false;
    bool inLoopList_ = false;

    // The part's placement slot, taken again only when the reference points at another object.
    template <class T>
    static uint32_t SlotOf(const platform::Ref<T>& ref, T& part, PartSlot& cache) {
        if (cache.handle != ref.HandleSlot() || cache.generation != ref.HandleGeneration()) {
            cache.handle = ref.HandleSlot();
            cache.generation = ref.HandleGeneration();
            cache.slot = part.GetTransform().Slot();
        }
        return cache.slot;
    }
    void GiveWalkSpeed(platform::Animator& ani, float speed) {
        if (aniSpeed_.handle == m_ani.HandleSlot() && aniSpeed_.generation == m_ani.HandleGeneration() &&
            aniSpeed_.speed == speed)
            return;
        ani.SetSpeed(speed);
        aniSpeed_ = {m_ani.HandleSlot(), m_ani.HandleGeneration(), speed};
    }
    uint32_t OwnSlot() {
        if (ownSlot_ == UINT32_MAX) {
            ownSlot_ = GetTransform().Slot();
            const uint32_t row = platform::TransformStore::Get().RowBelow(ownSlot_);
            rowBelow_ = row == platform::TransformStore::kNone ? 0 : row;
        }
        return ownSlot_;
    }

    // The map position of waypoint pIndex; false when the level no longer has it.
    bool WaypointPosition(int pIndex, platform::Vec2& pOut) const;
    static float MovementFactor();
    static int CoinFactor();
};
