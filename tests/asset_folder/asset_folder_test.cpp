// Which folder the desktop program takes its images/ and fonts/ from, on real folder trees:
// a source checkout, a build or unpacked folder, an installed prefix, and broken copies.
#include "platform/sdl/asset_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The places a search can find assets in: the working folder, the program's own folder, and the
// data folder reached from it through fw::InstalledAssetFolder.
enum class Where { Working, Beside, Installed };

// What one folder holds.
enum class Holds { Assets, ImagesOnly, FontsOnly, AssetsAsFiles };

struct Place {
    Where where;
    Holds holds;
};

// One search: the places that are filled beforehand, and the one that must be found. An empty
// expected means the search must find nothing.
struct Case {
    const char* name;
    std::vector<Place> places;
    std::optional<Where> expected;
};

class AssetFolderTest : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override { fs::remove_all(root_); }

    // An empty tree: a home folder, and a prefix with the program in its bin/.
    void reset() {
        // The test name keeps the trees of different tests apart. The same name can come up again
        // in a later run, so leftovers are removed before the tree is built.
        root_ = fs::temp_directory_path() /
                ("asset_folder_test_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(folder(Where::Working));
        fs::create_directories(folder(Where::Beside));
        fs::create_directories(folder(Where::Installed));
        std::ofstream(executable()) << "program";
    }

    // The installed folder is derived from the same constant the program uses, so the tests follow
    // if it changes. lexically_normal works on the text alone and so gives a path before the
    // folder exists.
    fs::path folder(Where where) const {
        switch (where) {
            case Where::Working:
                return root_ / "home" / "player";
            case Where::Beside:
                return root_ / "prefix" / "bin";
            case Where::Installed:
                return (folder(Where::Beside) / fw::InstalledAssetFolder).lexically_normal();
        }
        return {};
    }
    fs::path executable() const { return folder(Where::Beside) / "purrholm"; }

    // Adds to the tree without clearing it, so a case can fill several places one after another.
    void fill(const Place& place) const {
        const fs::path dir = folder(place.where);
        switch (place.holds) {
            case Holds::Assets:
                fs::create_directories(dir / "images");
                fs::create_directories(dir / "fonts");
                break;
            case Holds::ImagesOnly:
                fs::create_directories(dir / "images");
                break;
            case Holds::FontsOnly:
                fs::create_directories(dir / "fonts");
                break;
            // Regular files with the right names: a search that only asked whether the names exist
            // would wrongly accept this place.
            case Holds::AssetsAsFiles:
                std::ofstream(dir / "images") << "not a folder";
                std::ofstream(dir / "fonts") << "not a folder";
                break;
        }
    }

    fs::path root_;
};

TEST_F(AssetFolderTest, TakesTheCopysOwnAssetsBeforeTheWorkingFolder) {
    using W = Where;
    using H = Holds;
    // Together the cases fix the order: beside the program, then installed, then the working
    // folder. In the second case all three are complete and Beside wins; in the third Beside is
    // empty, so Installed wins over Working. A place needs both folders to count.
    const Case cases[] = {
        {"source checkout", {{W::Working, H::Assets}}, W::Working},
        {"a copy's own assets win over the working folder's",
         {{W::Working, H::Assets}, {W::Beside, H::Assets}, {W::Installed, H::Assets}},
         W::Beside},
        {"installed assets win over a home folder that holds images and fonts",
         {{W::Working, H::Assets}, {W::Installed, H::Assets}},
         W::Installed},
        {"the working folder serves a copy with none beside it",
         {{W::Working, H::Assets}, {W::Beside, H::ImagesOnly}},
         W::Working},
        {"build or unpacked folder", {{W::Beside, H::Assets}}, W::Beside},
        {"beside wins over installed",
         {{W::Beside, H::Assets}, {W::Installed, H::Assets}},
         W::Beside},
        {"installed prefix", {{W::Installed, H::Assets}}, W::Installed},
        {"half a copy in the working folder is passed over",
         {{W::Working, H::ImagesOnly}, {W::Installed, H::Assets}},
         W::Installed},
        {"half a copy beside is passed over",
         {{W::Beside, H::FontsOnly}, {W::Installed, H::Assets}},
         W::Installed},
        {"files named like the folders are passed over",
         {{W::Working, H::AssetsAsFiles}, {W::Installed, H::Assets}},
         W::Installed},
        {"nowhere", {}, std::nullopt},
        {"only halves", {{W::Working, H::ImagesOnly}, {W::Installed, H::FontsOnly}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty tree, or the folders filled for the case before would still be
        // found.
        reset();
        for (const Place& place : c.places) fill(place);
        const std::optional<fs::path> found =
            fw::find_asset_folder(folder(Where::Working), folder(Where::Beside));
        // This has to stop the test on a mismatch, since expected is dereferenced below whenever
        // something was found.
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) {
            // Compares the folders on disk, not their spelling, so a path that still contains
            // dot-dot parts also passes.
            EXPECT_TRUE(fs::equivalent(*found, folder(*c.expected)))
                << *found << " instead of " << folder(*c.expected);
        }
    }
}

TEST_F(AssetFolderTest, WithoutAKnownExecutableOnlyTheWorkingFolderCounts) {
    fill({Where::Beside, Holds::Assets});
    fill({Where::Installed, Holds::Assets});
    // The process runs in a folder with assets, which must not stand in for an unknown one.
    const fs::path process_folder = fs::current_path();
    // Joining an empty path with "images" gives a relative path, which would be looked up in the
    // process's folder. Moving the process into a folder with assets makes such a lookup visible
    // as a wrong hit.
    fs::current_path(folder(Where::Beside));
    const auto without_assets = fw::find_asset_folder(folder(Where::Working), fs::path());
    fill({Where::Working, Holds::Assets});
    const auto with_assets = fw::find_asset_folder(folder(Where::Working), fs::path());
    // Put back before the checks and before TearDown removes the tree the process was standing in.
    fs::current_path(process_folder);
    EXPECT_EQ(without_assets, std::nullopt);
    EXPECT_EQ(with_assets, folder(Where::Working));
}

TEST(InstalledAssetFolder, IsTheDataFolderBesideTheBinaryFolder) {
    // A relative path, so that a copy installed under any prefix finds its own data.
    EXPECT_TRUE(fs::path(fw::InstalledAssetFolder).is_relative());
    EXPECT_EQ(fs::path(fw::InstalledAssetFolder).filename(), "purrholm");
}

}  // namespace
