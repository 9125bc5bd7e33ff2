#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/Bullet.h"
#include "engine/physics/DeferredBroadphase.h"
#include "engine/physics/PairCache.h"

namespace physics_test {
namespace {

using Pairs = std::vector<std::pair<int, int>>;

/// The pair array as unique ids, in its order.
Pairs Listed(btOverlappingPairCache& cache) {
    Pairs pairs;
    const btBroadphasePairArray& array = cache.getOverlappingPairArray();
    for (int i = 0; i < array.size(); ++i)
        pairs.emplace_back(array[i].m_pProxy0->m_uniqueId, array[i].m_pProxy1->m_uniqueId);
    return pairs;
}

Pairs Sorted(Pairs pairs) {
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

TEST(PairCacheTest, ALeavingProxysPairsGoAsFromBulletsCacheLeavingTheSameArray) {
    // Proxies 0 and 1 touch many others, so removing them moves pairs of their own into the holes
    // they leave (the case the removal has to look at twice).
    std::vector<std::unique_ptr<btBroadphaseProxy>> proxies;
    for (int id = 0; id < 24; ++id) {
        proxies.push_back(
            std::make_unique<btBroadphaseProxy>(btVector3(0, 0, 0), btVector3(1, 1, 1), nullptr, 1, -1));
        proxies.back()->m_uniqueId = id;
    }
    std::vector<std::pair<int, int>> added;
    for (int a = 0; a < 24; ++a)
        for (int b = a + 1; b < 24; ++b)
            if (a < 2 || b % 3 == a % 4) added.emplace_back(a, b);
    std::mt19937 random(7);
    std::shuffle(added.begin(), added.end(), random);

    btHashedOverlappingPairCache bullet;
    engine::PairCache ours;
    for (const auto& [a, b] : added) {
        bullet.addOverlappingPair(proxies[a].get(), proxies[b].get());
        ours.addOverlappingPair(proxies[a].get(), proxies[b].get());
    }
    ASSERT_EQ(Listed(bullet), Listed(ours));

    // As a collision object leaves: its algorithms freed, then its pairs removed; then a proxy
    // whose pairs are removed without the first walk, one that gains a pair in between, and one
    // with no pairs left.
    for (const int leaving : {0, 5, 1, 7, 0}) {
        if (leaving != 5) {
            bullet.cleanProxyFromPairs(proxies[leaving].get(), nullptr);
            ours.cleanProxyFromPairs(proxies[leaving].get(), nullptr);
        }
        if (leaving == 7) {
            bullet.addOverlappingPair(proxies[7].get(), proxies[23].get());
            ours.addOverlappingPair(proxies[7].get(), proxies[23].get());
        }
        bullet.removeOverlappingPairsContainingProxy(proxies[leaving].get(), nullptr);
        ours.removeOverlappingPairsContainingProxy(proxies[leaving].get(), nullptr);
        EXPECT_EQ(Listed(bullet), Listed(ours)) << "after proxy " << leaving << " left";
    }
    EXPECT_LT(ours.getNumOverlappingPairs(), static_cast<int>(added.size()) - 40);

    // A proxy that left comes back (as a new body may, at a freed one's address), loses one pair
    // on its own (as the broadphase drops pairs that no longer overlap) and leaves again.
    for (const int other : {3, 9, 14, 20}) {
        bullet.addOverlappingPair(proxies[0].get(), proxies[other].get());
        ours.addOverlappingPair(proxies[0].get(), proxies[other].get());
    }
    bullet.removeOverlappingPair(proxies[9].get(), proxies[0].get(), nullptr);
    ours.removeOverlappingPair(proxies[9].get(), proxies[0].get(), nullptr);
    bullet.cleanProxyFromPairs(proxies[0].get(), nullptr);
    ours.cleanProxyFromPairs(proxies[0].get(), nullptr);
    bullet.removeOverlappingPairsContainingProxy(proxies[0].get(), nullptr);
    ours.removeOverlappingPairsContainingProxy(proxies[0].get(), nullptr);
    EXPECT_EQ(Listed(bullet), Listed(ours)) << "after proxy 0 came back and left again";
}

TEST(DeferredBroadphaseTest, MovedProxiesFindEveryBoxTheyNowOverlap) {
    // Unit boxes on a grid, then some moved a little (within the trees' fattened bounds), some
    // across several cells, some far off and back: after each round every two boxes that overlap
    // are a pair. (Stale pairs may remain for a while: Bullet clears them a share at a time.)
    engine::DeferredBroadphase broadphase;
    std::vector<btBroadphaseProxy*> proxies;
    std::vector<btVector3> centres;
    for (int x = 0; x < 12; ++x)
        for (int z = 0; z < 12; ++z) centres.emplace_back(1.02f * x, 0.5f, 1.02f * z);
    const btVector3 half(0.5f, 0.5f, 0.5f);
    for (const btVector3& c : centres)
        proxies.push_back(
            broadphase.createProxy(c - half, c + half, BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, nullptr));
    std::mt19937 random(3);
    std::uniform_int_distribution<std::size_t> pick(0, centres.size() - 1);
    std::uniform_real_distribution<float> small(-0.03f, 0.03f);
    std::uniform_real_distribution<float> large(-3.0f, 3.0f);
    int overlapping = 0;
    for (int round = 0; round < 30; ++round) {
        broadphase.calculateOverlappingPairs(nullptr);
        const Pairs listed = Sorted(Listed(*broadphase.getOverlappingPairCache()));
        for (std::size_t i = 0; i < centres.size(); ++i)
            for (std::size_t j = i + 1; j < centres.size(); ++j) {
                const btVector3 gap = (centres[i] - centres[j]).absolute();
                if (gap.x() > 1.0f || gap.y() > 1.0f || gap.z() > 1.0f) continue;
                ++overlapping;
                EXPECT_TRUE(
                    std::binary_search(listed.begin(), listed.end(),
                                       std::make_pair(proxies[i]->m_uniqueId, proxies[j]->m_uniqueId)))
                    << "boxes " << i << " and " << j << " in round " << round;
            }
        for (int k = 0; k < 20; ++k) {
            const std::size_t i = pick(random);
            btVector3& c = centres[i];
            if (k % 5 == 0) {
                c += btVector3(large(random), 0, large(random));
            } else if (k == 11) {
                c += btVector3(round % 2 == 0 ? 40.0f : -40.0f, 0, 0);  // out of reach, or back
            } else {
                c += btVector3(small(random), small(random), small(random));
            }
            broadphase.setAabb(proxies[i], c - half, c + half, nullptr);
        }
    }
    EXPECT_GT(overlapping, 3000);
    for (btBroadphaseProxy* proxy : proxies) broadphase.destroyProxy(proxy, nullptr);
}

}  // namespace
}  // namespace physics_test
