/*
 * Checks how loose cubes are frozen once they come to rest and what sets them moving again. Each
 * test builds boxes with the fixture, lets the world run until they settle, disturbs something,
 * and then reads the counters of physics.Stats() together with each body's sleep state and
 * position. Several tests run a table of cases in one world, so a case has to clear away its own
 * bodies before the next one counts from zero. OverlapDepth serves the geometric check on settled
 * heaps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::SceneObject;
using engine::Vector3;

using PhysicsDebrisTest = PhysicsFixture;

TEST_F(PhysicsDebrisTest, CalmDebrisFreezesAndAnyChangeBringsItBack) {
    struct Case {
        const char* name;
        std::function<void(SceneObject*)> change;
    };
    // Each entry is a different way to disturb a body at rest. The name also becomes the cube's
    // object name and the text of a failure.
    const Case cases[] = {
        {"force",
         [](SceneObject* c) {
             Body(c).AddForce({0.0f, 300.0f, 0.0f});
         }},
        {"impulse",
         [](SceneObject* c) {
             Body(c).AddForce({0.0f, 5.0f, 0.0f}, engine::ForceMode::Impulse);
         }},
        {"velocity",
         [](SceneObject* c) {
             Body(c).SetVelocity({0.0f, 3.0f, 0.0f});
         }},
        {"torque",
         [](SceneObject* c) {
             Body(c).AddTorque({0.0f, 0.0f, 5.0f}, engine::ForceMode::VelocityChange);
         }},
        {"teleport",
         [](SceneObject* c) { c->GetTransform().SetPosition(Position(c) + Vector3(0.0f, 2.0f, 0.0f)); }},
        {"mass", [](SceneObject* c) { Body(c).SetMass(3.0f); }},
        {"wake", [](SceneObject* c) { Body(c).WakeUp(); }},
    };
    Floor();
    for (const Case& c : cases) {
        // The centre starts at y = 1 and rests at y = 0.5, so the cube first drops half a unit;
        // the two seconds cover the fall, the landing and the calm time before freezing.
        SceneObject* cube = Box(c.name, {0.0f, 1.0f, 0.0f}, Kind::Dynamic);
        StepSeconds(2.0f);
        ASSERT_EQ(physics.Stats().frozen, 1) << c.name;
        EXPECT_TRUE(Body(cube).IsSleeping());
        EXPECT_EQ(Body(cube).velocity(), Vector3(0.0f));

        c.change(cube);
        // A single frame need not contain a physics step, so a few are run before the counters are
        // read.
        StepFrames(3);
        EXPECT_EQ(physics.Stats().frozen, 0) << c.name;
        EXPECT_EQ(physics.Stats().live, 1) << c.name;
        // The next case puts its cube in the same place and expects exactly one frozen body.
        world->DestroyImmediate(cube);
    }
}

TEST_F(PhysicsDebrisTest, NothingHangsInTheAirWhenASupportGoes) {
    struct Case {
        const char* name;
        std::function<void(SceneObject*)> remove;
        // Only its sign is used: above 0 means that the support ends up lying under the stack and
        // raises it by its own height of 1.
        float supportY;  // where the support ends, if it stays
    };
    const Case cases[] = {
        {"deactivated", [](SceneObject* s) { s->SetActive(false); }, 0.0f},
        {"destroyed", [this](SceneObject* s) { world->Destroy(s); }, 0.0f},
        {"collider off", [](SceneObject* s) { s->GetComponent<engine::BoxCollider>()->SetEnabled(false); },
         0.0f},
        {"knocked loose", [](SceneObject* s) { Body(s).SetIsKinematic(false); }, 0.5f},
        {"moved away",
         [](SceneObject* s) {
             s->GetTransform().SetPosition({6.0f, 2.0f, 0.0f});
         },
         0.0f},
        {"layer ignored", [](SceneObject* s) { s->SetLayer(9); }, 0.0f},
    };
    // Boxes are on layer 0 by default. Moving the support to layer 9 therefore ends its contact
    // with the stack, while the stack still lands on the floor, which is on layer 1.
    physics.IgnoreLayerCollision(9, 0);
    Floor(1);
    for (const Case& c : cases) {
        // A kinematic support hovering at y = 2 with a stack of three loose cubes on it.
        SceneObject* support = Box("Support", {0.0f, 2.0f, 0.0f}, Kind::Kinematic, {2.0f, 1.0f, 2.0f});
        // The "destroyed" case ends the support while the world steps, so the cleanup below goes
        // through this Ref, taken while the object is alive, and not through the raw pointer.
        const engine::Ref<SceneObject> supportRef(support);
        std::vector<SceneObject*> stack;
        // The support's top is at y = 2.5, so centres at 3, 4 and 5 start in contact without a
        // drop.
        for (int i = 0; i < 3; ++i) stack.push_back(Box("Stacked", {0.0f, 3.0f + i, 0.0f}, Kind::Dynamic));
        StepSeconds(2.0f);
        ASSERT_EQ(physics.Stats().frozen, 3) << c.name;

        c.remove(support);
        StepSeconds(3.0f);
        // On the floor the centres end at 0.5, 1.5 and 2.5; on the fallen support, whose top is at
        // y = 1, they end at 1.5, 2.5 and 3.5.
        const float base = c.supportY > 0.0f ? 1.0f : 0.0f;  // on the fallen support, or on the floor
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Position(stack[i]).y, base + 0.5f + i, 0.1f) << c.name << " " << i;
        // The frozen count would not be the same for every case, because a support knocked loose
        // is a dynamic body that has to settle too.
        EXPECT_EQ(physics.Stats().live, 0) << c.name;  // and it all settles again

        for (SceneObject* cube : stack) world->DestroyImmediate(cube);
        world->DestroyImmediate(supportRef.Get());
    }
}

// A woken body leaves the contacts of what rests on it before it is fast enough to wake that: a
// column of knocked cubes would stay frozen in the air. What rests on it wakes a step later;
// a neighbour beside it stays frozen.
TEST_F(PhysicsDebrisTest, WhatRestsOnAWokenBodyWakesWithItButNotItsNeighbour) {
    Floor();
    SceneObject* bottom = Box("Bottom", {0.0f, 0.5f, 0.0f}, Kind::Dynamic);
    SceneObject* top = Box("Top", {0.0f, 1.5f, 0.0f}, Kind::Dynamic);
    // Its near face is at x = 0.55 and the bottom cube's is at 0.5: close beside it, but not
    // resting on it.
    SceneObject* beside = Box("Beside", {1.05f, 0.5f, 0.0f}, Kind::Dynamic);
    StepSeconds(2.0f);
    ASSERT_EQ(physics.Stats().frozen, 3);

    Body(bottom).WakeUp();
    StepFrames(3);
    EXPECT_FALSE(Body(bottom).IsSleeping());
    EXPECT_FALSE(Body(top).IsSleeping());
    EXPECT_TRUE(Body(beside).IsSleeping());
    StepSeconds(2.0f);
    EXPECT_EQ(physics.Stats().frozen, 3) << "and the column rests again where it stood";
    EXPECT_NEAR(Position(top).y, 1.5f, 0.05f);
}

TEST_F(PhysicsDebrisTest, AnImpactWakesTheFrozenDebrisItHits) {
    Floor();
    SceneObject* resting = Box("Resting", {0.0f, 0.5f, 0.0f}, Kind::Dynamic);
    StepSeconds(1.0f);
    ASSERT_TRUE(Body(resting).IsSleeping());
    // The counter keeps running over the life of the world, so only its growth after this point
    // says anything about the impact.
    const long long wakesBefore = physics.Stats().wakes;

    // It spans x from 0.1 to 1.1 and so strikes the right part of the resting cube's top. The fall
    // is 4.5 units, a little under one second, which the 1.5 seconds below cover.
    SceneObject* falling = Box("Falling", {0.6f, 6.0f, 0.0f}, Kind::Dynamic);
    Body(falling).SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    StepSeconds(1.5f);
    EXPECT_GT(physics.Stats().wakes, wakesBefore);
    // A frozen cube would have stayed put; the struck one was shoved.
    EXPECT_GT(glm::length(Position(resting) - Vector3(0.0f, 0.5f, 0.0f)), 0.01f);
}

// A frozen cube is a static collider to the solver: it would hold up any heap leaning on it.
// Leant on harder than its friction could hold, it wakes and gives way; held by a wall, it
// wakes for that push once and not again and again.
TEST_F(PhysicsDebrisTest, AFrozenCubeLeantOnHarderThanItCouldHoldGivesWay) {
    struct Case {
        const char* name;
        bool wall;
    };
    // The second case differs only by a kinematic wall touching the far side of the leant cube,
    // which leaves it nowhere to go.
    const Case cases[] = {{"free to slide", false}, {"against a wall", true}};
    Floor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* wall = c.wall ? Box("Wall", {-1.0f, 0.5f, 0.0f}, Kind::Kinematic) : nullptr;
        SceneObject* leant = Box("Leant", {0.0f, 0.5f, 0.0f}, Kind::Dynamic);
        SceneObject* pusher = Box("Pusher", {1.0f, 0.5f, 0.0f}, Kind::Dynamic);
        Body(pusher).SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        StepSeconds(1.0f);
        // The kinematic wall is not counted, so the number is 2 in both cases.
        ASSERT_EQ(physics.Stats().frozen, 2);

        // Slowly, so that the pusher never moves fast or far enough to wake it by touch.
        int wakes = 0;
        // Starts as true because the assertion above has just found both cubes frozen.
        bool sleeping = true;
        for (int step = 0; step < 100; ++step) {
            // The push is 1.5 times the pusher's weight: friction under the pusher takes up a part
            // and the rest presses on the leant cube. It is applied anew before each of the 100
            // steps, two seconds in all.
            Body(pusher).AddForce({-1.5f * 9.81f * Body(pusher).mass(), 0.0f, 0.0f});
            world->Step(1.0f / 50.0f);  // one physics step each
            // Counts changes from asleep to awake, not awake steps: asleep, awake, awake, asleep,
            // awake gives 2. This is what tells one wake from repeated waking against the wall.
            wakes += sleeping && !Body(leant).IsSleeping() ? 1 : 0;
            sleeping = Body(leant).IsSleeping();
        }
        if (c.wall) {
            EXPECT_NEAR(Position(leant).x, 0.0f, 0.02f);
            EXPECT_EQ(wakes, 1);
        } else {
            EXPECT_LT(Position(leant).x, -0.5f);
        }
        world->DestroyImmediate(leant);
        world->DestroyImmediate(pusher);
        if (wall != nullptr) world->DestroyImmediate(wall);
        // A frame passes without the old boxes before the next case builds new ones in the same
        // places.
        StepFrames();
    }
}

/// How deep two unit cubes overlap: the smallest overlap over their separating axes, 0 when apart.
float OverlapDepth(SceneObject* a, SceneObject* b) {
    // The columns of a rotation matrix are the cube's own axes in world space, so ra[i] is the
    // normal of one pair of faces.
    const glm::mat3 ra = glm::mat3_cast(a->GetTransform().rotation());
    const glm::mat3 rb = glm::mat3_cast(b->GetTransform().rotation());
    const Vector3 offset = b->GetTransform().position() - a->GetTransform().position();
    // By the separating axis theorem, 15 directions decide whether two boxes overlap: three face
    // normals of each, and the nine cross products of their edges.
    std::vector<Vector3> axes;
    for (int i = 0; i < 3; ++i) {
        axes.push_back(ra[i]);
        axes.push_back(rb[i]);
        for (int j = 0; j < 3; ++j) axes.push_back(glm::cross(ra[i], rb[j]));
    }
    float depth = 1e9f;
    for (const Vector3& axis : axes) {
        // Parallel edges give a cross product near zero, which cannot be normalized. Nothing is
        // lost by skipping it, since the face normals cover that case.
        if (glm::length(axis) < 1e-4f) continue;
        const Vector3 l = glm::normalize(axis);
        // Sums the half widths of both cubes along this axis. For aligned cubes 0.95 apart in x
        // the reach is 1 and the overlap 0.05; y and z give 1, so the depth is 0.05.
        float reach = 0.0f;
        for (int i = 0; i < 3; ++i)
            reach += 0.5f * (std::abs(glm::dot(ra[i], l)) + std::abs(glm::dot(rb[i], l)));
        const float overlap = reach - std::abs(glm::dot(offset, l));
        // One axis with a gap proves the cubes apart, whatever the others say. Cubes that just
        // touch count as apart too.
        if (overlap <= 0.0f) return 0.0f;
        depth = std::min(depth, overlap);
    }
    return depth;
}

// What the player sees of the freezing, on a small sculpture: a 4 x 4 wall of intact cubes on the
// floor (x from -2 to 2, top at y = 4).
TEST_F(PhysicsDebrisTest, TheFreezingLeavesNothingHanging) {
    Floor();
    std::vector<SceneObject*> wall;
    // Integer division gives the row, counted from the floor: wall[12] is column 0 of row 3, at
    // (-1.5, 3.5).
    for (int i = 0; i < 16; ++i)
        wall.push_back(Box("Wall", {-1.5f + (i % 4), 0.5f + (i / 4), 0.0f}, Kind::Kinematic));
    engine::DebrisSettings settings = physics.debrisSettings();
    settings.killHeight = -10.0f;
    physics.SetDebrisSettings(settings);

    // Holds the loose cubes of the running case, which the loop at the end destroys. A case that
    // destroys one itself must also take it out of here.
    std::vector<SceneObject*> made;
    const auto cube = [&](const Vector3& position) {
        made.push_back(Box("Loose", position, Kind::Dynamic));
        return made.back();
    };
    const auto frozen = [&] { return physics.Stats().frozen; };
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    // The cases run in this order on the same wall, so one that disturbs the wall has to restore
    // it.
    const Case cases[] = {
        {"a cube at the top of a bounce is not frozen",
         [&] {
             // At x = 6 the cube is clear of the wall. It starts at its resting height, so all its
             // motion comes from the velocity given below.
             SceneObject* thrown = cube({6.0f, 0.5f, 0.0f});
             Body(thrown).SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
             Body(thrown).SetVelocity({0.0f, 6.0f, 0.0f});  // calm for a moment at the top
             for (int frame = 0; frame < 60; ++frame) {
                 StepFrames();
                 // The resting centre is at 0.5, so this limits the check to frames in which the
                 // cube is clearly off the floor.
                 if (Position(thrown).y > 0.6f) {
                     ASSERT_EQ(frozen(), 0) << "frame " << frame;
                 }
             }
             StepSeconds(1.0f);
             EXPECT_EQ(frozen(), 1);  // and it freezes once it lands
         }},
        {"a cube resting on the floor freezes after 0.5 s of calm",
         [&] {
             cube({6.0f, 0.5f, 0.0f});
             // The cube is calm from the start, so 0.4 s and 0.6 s in total lie on either side of
             // the half second.
             StepSeconds(0.4f);
             EXPECT_EQ(frozen(), 0);
             StepSeconds(0.2f);
             EXPECT_EQ(frozen(), 1);
         }},
        {"a frozen cube whose support is shot away falls",
         [&] {
             SceneObject* resting = cube({-1.5f, 4.5f, 0.0f});
             StepSeconds(1.0f);
             ASSERT_EQ(frozen(), 1);
             // The top cube of the left column, directly under the resting one. The force below
             // drives it along z, out of the plane of the wall.
             SceneObject* support = wall[12];
             Body(support).SetIsKinematic(false);
             Body(support).AddForce({0.0f, 0.0f, 250.0f});
             StepSeconds(2.0f);
             // With the support gone, the next wall cube has its top at y = 3, where the centre
             // would come to rest at 3.5. The limit allows for that or for a longer fall.
             EXPECT_LT(Position(resting).y, 3.6f);
             Body(support).SetIsKinematic(true);
             support->GetTransform().SetPositionAndRotation({-1.5f, 3.5f, 0.0f},
                                                            engine::Quaternion(1, 0, 0, 0));
         }},
        {"a cube landing on a frozen heap does not stir it",
         [&] {
             // Two layers of 3 x 3 with small gaps, so that each cube rests on the one below.
             std::vector<SceneObject*> heap;
             // i % 3 sets x, i / 9 the layer and (i / 3) % 3 sets z. Cube 13 is at (6.05, 1.52,
             // 0), the middle of the upper layer, where the first lander comes down.
             for (int i = 0; i < 18; ++i)
                 heap.push_back(
                     cube({5.0f + (i % 3) * 1.05f, 0.5f + (i / 9) * 1.02f, -1.05f + ((i / 3) % 3) * 1.05f}));
             StepSeconds(4.0f);
             ASSERT_EQ(frozen(), 18) << physics.Stats().live;
             std::vector<Vector3> before;
             // Taken once for both landings, so the drift of the second adds to that of the first.
             for (SceneObject* c : heap) before.push_back(Position(c));

             // On one cube's middle, then across four: about 4.5 m/s at the landing.
             for (const Vector3& at : {Vector3(6.05f, 3.5f, 0.0f), Vector3(5.55f, 3.5f, -0.5f)}) {
                 SceneObject* lander = cube(at);
                 for (int frame = 0; frame < 150; ++frame) {
                     StepFrames();
                     // Indices 0 to 8 are the lower layer. The upper one may wake when struck, but
                     // must end within 0.05 of where it was.
                     for (int i = 0; i < 9; ++i) {
                         ASSERT_TRUE(Body(heap[i]).IsSleeping()) << "the layer below woke, frame " << frame;
                     }
                 }
                 for (int i = 0; i < 18; ++i) {
                     EXPECT_LT(glm::length(Position(heap[i]) - before[i]), 0.05f) << "cube " << i;
                 }
                 EXPECT_EQ(physics.Stats().live, 0) << "what the lander struck froze again";
                 world->DestroyImmediate(lander);
                 // The lander was the last cube added. Left in the list, it would be destroyed a
                 // second time by the cleanup.
                 made.pop_back();
                 StepFrames();
             }
         }},
        {"a cube below the kill plane is removed",
         [&] {
             // The floor ends at x = 20. From y = -5 the cube needs about one second to fall past
             // the kill height of -10.
             SceneObject* lost = cube({30.0f, -5.0f, 0.0f});  // beside the floor
             const long long before = physics.Stats().fellOut;
             StepSeconds(1.5f);
             // The removed object is inactive but still there, so it can be read here and
             // destroyed by the cleanup.
             EXPECT_FALSE(lost->ActiveSelf());
             EXPECT_EQ(physics.Stats().fellOut, before + 1);
             EXPECT_EQ(physics.Stats().live, 0);
         }},
        {"no frozen cube overlaps a neighbour by more than 0.1",
         [&] {
             // Three layers fall from above the wall's top at y = 4. The rows at z = -0.5 and 0.6
             // overlap the wall from above, while the row at z = 1.7 falls clear of it, so the
             // heap mixes both kinds of support.
             for (int i = 0; i < 27; ++i)
                 cube({-1.0f + (i % 3) * 1.1f, 6.0f + (i / 9) * 1.2f, -0.5f + ((i / 3) % 3) * 1.1f});
             StepSeconds(7.0f);
             ASSERT_EQ(physics.Stats().live, 0);
             std::vector<SceneObject*> all = wall;
             // Loose cubes are compared with the wall and with one another, but wall cubes, which
             // touch by design, are not compared among themselves.
             all.insert(all.end(), made.begin(), made.end());
             for (SceneObject* a : made)
                 for (SceneObject* b : all)
                     if (a != b) {
                         EXPECT_LE(OverlapDepth(a, b), 0.1f) << Position(a).y << " " << Position(b).y;
                     }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        // A failed ASSERT inside a case only leaves its lambda, so this cleanup still runs and the
        // next case starts with the wall alone.
        for (SceneObject* object : made) world->DestroyImmediate(object);
        made.clear();
        StepFrames();
    }
}

TEST_F(PhysicsDebrisTest, APileSettlesIntoFrozenDebris) {
    Floor();
    std::vector<SceneObject*> cubes;
    // Gaps of 0.1 sideways and 0.2 between layers keep the cubes from overlapping at the start, so
    // nothing is pushed apart before the fall.
    for (int i = 0; i < 27; ++i)
        cubes.push_back(
            Box("Pile", {(i % 3) * 1.1f, 1.0f + (i / 9) * 1.2f, ((i / 3) % 3) * 1.1f}, Kind::Dynamic));
    StepSeconds(6.0f);
    EXPECT_EQ(physics.Stats().live, 0);
    EXPECT_EQ(physics.Stats().frozen, 27);
    // A unit cube on the floor has its centre at 0.5 or higher, however it is turned; a value
    // below 0.45 would mean that it sank in.
    for (SceneObject* cube : cubes) EXPECT_GT(Position(cube).y, 0.45f);  // on the floor or on each other
}

TEST_F(PhysicsDebrisTest, HandlingCanBeSwitchedOffOrRefusedPerBody) {
    Floor();
    SceneObject* refused = Box("Refused", {0.0f, 0.5f, 0.0f}, Kind::Dynamic);
    Body(refused).SetFreezeWhenCalm(false);
    SceneObject* other = Box("Other", {3.0f, 0.5f, 0.0f}, Kind::Dynamic);
    StepSeconds(2.0f);
    // The one frozen body is the other cube, three units away; the refused one rests just as
    // calmly and stays live.
    EXPECT_EQ(physics.Stats().frozen, 1);
    EXPECT_TRUE(Body(other).IsSleeping());

    engine::DebrisSettings off = physics.debrisSettings();
    off.enabled = false;
    physics.SetDebrisSettings(off);
    // No step has run since the switch, so the bodies already frozen must be released by the call
    // itself.
    EXPECT_EQ(physics.Stats().frozen, 0);
    StepSeconds(2.0f);
    EXPECT_EQ(physics.Stats().frozen, 0);
}

}  // namespace
}  // namespace physics_test
