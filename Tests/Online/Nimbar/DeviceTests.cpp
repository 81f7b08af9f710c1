/*
 * Checks the account that a device makes for itself, an identifier with a password, and how it
 * survives restarts, damage and a move from an older storage form. The account is kept twice, in
 * the keychain and in the user defaults, and either copy can restore the other. A retrieved
 * account is also cached, so a test must forget the cache before the stores are read again. Each
 * NimbarTestHome gives a test stores of its own.
 */
#include "NimbarTestHome.h"

#include "nimbar/core/Nimbar.h"
#include "nimbar/device/CorvantiID.h"
#include "nimbar/device/SharedKeychain.h"

#include "host/Device.h"
#include "host/KeyValueStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>

namespace
{

namespace CorvantiID = nimbar::CorvantiID;
using nimbar::CVUID;
using nimbar::SharedKeychain;

/// A restart of the game: the account is read from the stores again.
CVUID RetrieveAfterRestart()
{
    CorvantiID::ForgetCachedCVUID();
    return CorvantiID::RetrieveDeviceCVUID();
}

TEST(DeviceAccount, IsCreatedOnceKeptByItsOwnerAndFoundAfterARestart)
{
    test::NimbarTestHome home;
    const CVUID created = CorvantiID::RetrieveDeviceCVUID();
    // A new password has 16 characters, letters and digits only.
    EXPECT_EQ(created.password.size(), 16u);
    EXPECT_EQ(created.password.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
              std::string::npos);

    SharedKeychain& store = SharedKeychain::GetInstance();
    const std::string identifier = store.GetItem(CorvantiID::kIdentifierItem);
    // Both items are stored as Base64: 16 bytes make 24 characters, the last two of them padding.
    EXPECT_EQ(identifier.size(), 24u);
    EXPECT_EQ(identifier.substr(22), "==");
    EXPECT_EQ(store.GetItem(CorvantiID::kPasswordItem).size(), 24u);
    EXPECT_EQ(store.GetDefault(CorvantiID::kIdentifierItem), identifier);

    const CVUID again = CorvantiID::RetrieveDeviceCVUID();
    EXPECT_EQ(again.identifier, created.identifier);
    const CVUID restarted = RetrieveAfterRestart();
    EXPECT_EQ(restarted.identifier, created.identifier);
    EXPECT_EQ(restarted.password, created.password);

    struct stat status
    {
    };
    // The keychain file may be read and written by its owner alone. The mask keeps the nine
    // permission bits and drops the file type.
    ASSERT_EQ(stat((home.Path() / "Library" / "keychain.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // Anyone's account differs: nothing of it comes from the clock.
    test::NimbarTestHome other;
    // The cache is not forgotten here, so the change of home alone has to lead to a new account.
    const CVUID fresh = CorvantiID::RetrieveDeviceCVUID();
    EXPECT_NE(fresh.identifier, created.identifier);
    EXPECT_NE(fresh.password, created.password);
}

TEST(DeviceAccount, ComesBackFromTheUserDefaultsAndRefillsTheKeychain)
{
    test::NimbarTestHome home;
    const CVUID created = CorvantiID::RetrieveDeviceCVUID();
    SharedKeychain& store = SharedKeychain::GetInstance();
    // The keychain loses one item and gets an unreadable value for the other, while the user
    // defaults stay whole. Both values must come back from there and be written into the keychain
    // again.
    ASSERT_EQ(store.DeleteItem(CorvantiID::kIdentifierItem), SharedKeychain::kDone);
    store.SetItem(CorvantiID::kPasswordItem, "damaged");

    const CVUID restored = RetrieveAfterRestart();
    EXPECT_EQ(restored.identifier, created.identifier);
    EXPECT_EQ(restored.password, created.password);
    EXPECT_EQ(store.GetItem(CorvantiID::kIdentifierItem), store.GetDefault(CorvantiID::kIdentifierItem));
    EXPECT_EQ(store.GetItem(CorvantiID::kPasswordItem), store.GetDefault(CorvantiID::kPasswordItem));
}

TEST(DeviceAccount, ReplacesStoredCredentialsThatDoNotDecode)
{
    for (const char* damage : {"password", "identifier", "both"})
    {
        test::NimbarTestHome home;
        const CVUID created = CorvantiID::RetrieveDeviceCVUID();
        SharedKeychain& store = SharedKeychain::GetInstance();
        const std::string what = damage;
        for (const char* item : {CorvantiID::kIdentifierItem, CorvantiID::kPasswordItem})
        {
            const bool isIdentifier = std::string(item) == CorvantiID::kIdentifierItem;
            // Picks the items to damage. For "password" the left side is false, which equals
            // isIdentifier just for the password item; for "identifier" it is the other way round.
            if (what == "both" || (what == "identifier") == isIdentifier)
            {
                // Both copies are spoiled, or the intact one would restore the item. The keychain
                // text is not Base64, and "AAAA" is, but decodes to three bytes instead of 16.
                store.SetItem(item, "!!not base64!!");
                store.SetDefault(item, "AAAA");
            }
        }
        const CVUID replaced = RetrieveAfterRestart();
        EXPECT_FALSE(replaced.password.empty()) << damage;
        // The identifier changes even when just the password was damaged: the two are replaced as
        // a pair. The retrieval after it shows that the new pair was stored.
        EXPECT_NE(replaced.identifier, created.identifier) << damage;
        EXPECT_EQ(RetrieveAfterRestart().identifier, replaced.identifier) << damage;
    }
}

TEST(DeviceAccount, MovesAnOldIdentifierToTheNewLocations)
{
    test::NimbarTestHome home;
    // Four little-endian words: 1, 26, 51 and 0xFFFFFFFF. The text form writes the bytes in memory
    // order, in groups of four, so 26 appears as 1a000000.
    const uint8_t bytes[16] = {1, 0, 0, 0, 26, 0, 0, 0, 51, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    const std::string old = CorvantiID::ToPropertyListData(bytes, sizeof(bytes));
    EXPECT_EQ(old, "<01000000 1a000000 33000000 ffffffff>");
    SharedKeychain::GetInstance().SetDefault(CorvantiID::kOldDefaultsKey, old.c_str());

    const CVUID moved = RetrieveAfterRestart();
    EXPECT_TRUE(std::equal(std::begin(bytes), std::end(bytes), moved.identifier.begin()));
    // One letter per word: 'a' + word % 25; 0xFFFFFFFF % 25 is 20.
    EXPECT_EQ(moved.password, "bbbu");
    // The old entry is gone after the move, so the next retrieval has to find the account in the
    // new places, with its four-letter password unchanged.
    EXPECT_EQ(SharedKeychain::GetInstance().GetDefault(CorvantiID::kOldDefaultsKey), "");
    const CVUID later = RetrieveAfterRestart();
    EXPECT_EQ(later.identifier, moved.identifier);
    EXPECT_EQ(later.password, "bbbu");
}

TEST(DeviceAccount, RefusesPropertyListTextThatIsNotHex)
{
    // In order: no text, no digits, a character that is not hex, no brackets, an odd number of
    // digits, and a space that splits a byte.
    for (const char* bad : {"", "<>", "<0g>", "01", "<012>", "<01 2>"})
        EXPECT_FALSE(CorvantiID::FromPropertyListData(bad).has_value()) << bad;
}

TEST(SharedKeychain, MovesOldLayoutItemsAndStoresNewValues)
{
    test::NimbarTestHome home;
    SharedKeychain& store = SharedKeychain::GetInstance();
    store.SetOldLayoutItem("token", "old");
    // Read twice, since the first read may move the item to the new layout and the value must
    // still be found afterwards.
    EXPECT_EQ(store.GetItem("token"), "old");
    EXPECT_EQ(store.GetItem("token"), "old");

    store.SetOldLayoutItem("other", "kept");
    // A value stored under the new layout wins over one left in the old layout.
    EXPECT_EQ(store.SetItem("other", "new"), SharedKeychain::kDone);
    EXPECT_EQ(store.GetItem("other"), "new");

    EXPECT_EQ(store.SetItem("x", "1"), SharedKeychain::kDone);
    // Storing under an existing name replaces the value and is not an error, but deleting a
    // missing item is. Null arguments are refused, and the refused default stays empty.
    EXPECT_EQ(store.SetItem("x", "2"), SharedKeychain::kDone);
    EXPECT_EQ(store.GetItem("x"), "2");
    EXPECT_EQ(store.DeleteItem("missing"), SharedKeychain::kDeleteFailed);
    EXPECT_EQ(store.SetItem(nullptr, "v"), SharedKeychain::kMissingArgument);
    EXPECT_EQ(store.SetDefault("d", nullptr), SharedKeychain::kMissingArgument);
    EXPECT_EQ(store.GetDefault("d"), "");
}

TEST(DeviceInfo, HashesTheInstallationsAddressAndNamesItsIdentifiers)
{
    test::NimbarTestHome home;
    const CorvantiID::DeviceInfo info = CorvantiID::GetDeviceInfo();
    EXPECT_EQ(info.model, host::Device().model);
    EXPECT_EQ(info.carrier, "N/A");
    // Python computes the hash independently of the code under test, from the address in upper
    // case. The empty end leaves no line break in the output, which is compared whole.
    const test::ProcessResult hashed =
        test::RunPython("import hashlib, sys\nprint(hashlib.md5(sys.argv[1].upper().encode()).hexdigest(), end='')\n",
                        {host::MacAddress()});
    ASSERT_EQ(hashed.exitCode, 0) << hashed.output;
    EXPECT_EQ(info.deviceId, hashed.output);
    // Each entry is followed by a space, the last one included.
    EXPECT_EQ(info.identifiers, "md5mac=" + info.deviceId + " idfa=" + host::AdvertisingIdentifier() +
                                    " idfv=" + host::VendorIdentifier() + " ");
    EXPECT_EQ(CorvantiID::GetDeviceInfo().deviceId, info.deviceId);
}

TEST(DeviceAccount, MakesTheAnonymousUserName)
{
    CVUID zero;
    EXPECT_EQ(nimbar::Nimbar::MakeAnonymousUserName(zero), "aXBob25lXwAAAAAAAAAAAAAAAAAAAAA=");
}

}  // namespace
