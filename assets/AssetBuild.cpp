// Groups of the resource build and the worker threads that run them.
#include "AssetBuild.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "art/AppIcon.h"
#include "art/Atlases.h"
#include "art/ContactSheet.h"
#include "art/PlainImages.h"
#include "atlas/AtlasWriter.h"
#include "db/DatabaseBuilder.h"
#include "levels/LevelCurve.h"
#include "levels/LevelGenerator.h"
#include "sound/Mp3Encoder.h"
#include "sound/SoundBank.h"

namespace assets {

// Splits the resource build into named groups of work and runs them on a pool of threads. groups()
// only collects closures; run() lets the workers pick them up one by one, and their results go out
// through the shared mTree. The closures hold a pointer to this object, so it has to stay in place
// until run() returns. The static functions work without the pool: they write level drafts, a key
// stamp or a sheet of all pictures, and return false when writing fails.
AssetBuild::AssetBuild(std::filesystem::path out, std::filesystem::path source,
                       std::optional<engine::TextureKey> key)
    : mTree(std::move(out)), mSource(std::move(source)), mKey(key) {}

// Groups can run at the same time, so no two of them may write the same path. The order of the
// list is the order in which the workers take them.
std::vector<AssetBuild::Group> AssetBuild::groups() {
    std::vector<Group> list;
    for (auto& atlas : Atlases::all()) {
        // The atlas is copied into the closure because the vector from Atlases::all() is gone once
        // the loop ends. The key is passed as a pointer into this object, or as null when there is
        // none.
        list.push_back(
            {atlas.path, [this, atlas]() { AtlasWriter::write(atlas, mTree, mKey ? &*mKey : nullptr); }});
    }
    list.push_back({"icons", [this]() {
                        for (int size : AppIcon::sizes())
                            mTree.write("icons/popcomb-" + std::to_string(size) + ".png",
                                        AppIcon::png(size, false));
                        for (int size : AppIcon::maskableSizes())
                            mTree.write("icons/popcomb-maskable-" + std::to_string(size) + ".png",
                                        AppIcon::png(size, true));
                        mTree.write("icons/popcomb.svg", AppIcon::svg());
                    }});
    list.push_back({"plain images", [this]() {
                        for (const auto& f : PlainImages::all())
                            mTree.write("images/" + f.name, f.render().toPng());
                    }});
    for (const auto& recipe : SoundBank::recipes()) {
        // The recipe is held by reference, unlike the atlas above, so the elements of
        // SoundBank::recipes() must still exist when the group runs.
        list.push_back({recipe.file, [this, &recipe]() {
                            Synth synth = recipe.make();
                            synth.normalise(SoundBank::kPeakDb);
                            mTree.write("sounds/" + recipe.file,
                                        Mp3Encoder::encode(synth.samples(), Synth::kRate, 128));
                        }});
    }
    for (int world : {1, 2}) {
        // A whole world is one group, so its levels are generated in turn on one thread; level 5
        // of world 2 goes to levels/world2/level_5.xml.
        list.push_back({"levels of world " + std::to_string(world), [this, world]() {
                            for (int level = 1; level <= LevelCurve::kLevels; ++level) {
                                std::string path = "levels/world" + std::to_string(world) + "/level_" +
                                                   std::to_string(level) + ".xml";
                                mTree.write(path, LevelGenerator::toXml(
                                                      world, level, LevelGenerator::generate(world, level)));
                            }
                        }});
    }
    list.push_back({"database", [this]() {
                        DatabaseBuilder::build(mSource / "db" / "schema.sql", mTree.pathOf("bub"));
                    }});
    // The longest groups first, so the threads finish together.
    std::stable_sort(list.begin(), list.end(), [](const Group& a, const Group& b) {
        // Between bools, > is true only when a is the music and b is not, so that group moves to
        // the front and the stable sort keeps the others as they were added.
        return (a.name == "mainbgmusic.mp3") > (b.name == "mainbgmusic.mp3");
    });
    return list;
}

bool AssetBuild::run(int threads) {
    std::vector<Group> list = groups();
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    std::mutex logMutex;
    auto worker = [&]() {
        // next++ gives each index to exactly one worker. With 3 groups and 2 threads, indices 0 to
        // 2 are built, then the workers draw 3 and 4 and stop.
        for (size_t i = next++; i < list.size(); i = next++) {
            try {
                list[i].build();
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(logMutex);
                std::fprintf(stderr, "popcomb-assets: %s failed: %s\n", list[i].name.c_str(), e.what());
                // Only this group is given up; the worker goes on with the next index, so one run
                // reports every group that failed this way.
                ok = false;
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    // The workers use list, next, ok and logMutex from this stack frame, so they must all end
    // before the function returns. At least one thread is needed, as the caller runs no group
    // itself.
    for (auto& t : pool)
        t.join();
    return ok;
}

bool AssetBuild::writeDrafts(const std::filesystem::path& folder) {
    try {
        OutputTree tree(folder);
        std::string chosen;
        for (int world : {1, 2}) {
            for (int level = 1; level <= LevelCurve::kLevels; ++level) {
                for (int draft = 0; draft < LevelGenerator::kDrafts; ++draft) {
                    tree.write(
                        "draft_" + std::to_string(draft) + "/levels/world" + std::to_string(world) +
                            "/level_" + std::to_string(level) + ".xml",
                        LevelGenerator::toXml(world, level, LevelGenerator::draft(world, level, draft)));
                }
                chosen += std::to_string(world) + " " + std::to_string(level) + " " +
                          std::to_string(LevelGenerator::chosenDraft(world, level)) + " " +
                          std::to_string(LevelGenerator::weightedDraft(world, level)) + "\n";
            }
        }
        // Reached only when no draft has thrown.
        tree.write("chosen.txt", chosen);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "popcomb-assets: %s\n", e.what());
        return false;
    }
    return true;
}

bool AssetBuild::writeKeyStamp(const std::filesystem::path& file) {
    // A static function has no mKey, so the key is read from the environment here.
    auto key = engine::TextureKey::fromEnvironment();
    std::string text = "plain\n";
    if (key) {
        // FNV-1a over the key parts, then mixed: enough to notice a change, useless to recover it.
        uint64_t h = 0xcbf29ce484222325ull;
        for (uint32_t part : key->parts) {
            // Shifting takes the lowest byte first whatever the machine's byte order: 0x11223344
            // goes in as 44, 33, 22, 11.
            for (int i = 0; i < 4; ++i)
                h = (h ^ ((part >> (8 * i)) & 0xff)) * 0x100000001b3ull;
        }
        h ^= h >> 29;
        // Sixteen digits and the closing zero; the zero padding gives every keyed stamp the same
        // length.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
        text = std::string("keyed ") + hex + "\n";
    }
    try {
        OutputTree tree(file.parent_path());
        tree.write(file.filename().string(), text);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "popcomb-assets: %s\n", e.what());
        return false;
    }
    return true;
}

bool AssetBuild::writeContactSheet(const std::filesystem::path& file) {
    Surface sheet = ContactSheet::draw(Atlases::all(), PlainImages::all());
    return cairo_surface_write_to_png(sheet.get(), file.string().c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace assets
