#include "frame/browser/site_lock.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "com/object_root.hpp"
#include "com/object_with_site.hpp"
#include "frame/browser/approved_sites.hpp"
#include "tests/support/fake_site.hpp"

namespace paylodge::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ValuesIn;

class LockedObject : public IObjectWithSiteImpl<LockedObject>, public CSiteLock<LockedObject> {
  public:
    using Row = InterfaceRow<LockedObject>;
    static constexpr std::array kInterfaces = {Row::Of<IObjectWithSite>()};
    static std::span<const SiteEntry> SiteTable() { return table; }

    inline static std::span<const SiteEntry> table;

  protected:
    ~LockedObject() = default;
};

class SiteLock : public ::testing::Test {
  protected:
    SiteLock() { LockedObject::table = ApprovedSites(); }
    ~SiteLock() override {
        object.Reset();
        EXPECT_EQ(0, Module::References());
    }

    [[nodiscard]] bool IsAllowedOn(FakeSite& site) {
        const OnSite on_site(object.Get(), site);
        const long before = site.references;
        const bool is_allowed = object->IsSiteAllowed();
        EXPECT_EQ(before, site.references);
        return is_allowed;
    }
    [[nodiscard]] bool IsAllowedAt(const std::wstring& url) {
        FakeSite site({.url = url});
        return IsAllowedOn(site);
    }
    [[nodiscard]] bool IsAllowedBy(const SiteEntry& entry, const FakePage& page) {
        LockedObject::table = std::span(&entry, 1);
        FakeSite site(page);
        return IsAllowedOn(site);
    }

    ComPtr<ComObject<LockedObject>> object = ComObject<LockedObject>::Create();
};

TEST_F(SiteLock, ObjectThatNeverHadASiteIsAllowed) {
    EXPECT_FALSE(IsPageApproved(*object.Get(), ApprovedSites()));
    EXPECT_FALSE(HasPage(*object.Get()));
    EXPECT_TRUE(object->IsSiteAllowed());
}

TEST_F(SiteLock, ObjectThatLostItsSiteIsAllowed) {
    EXPECT_FALSE(IsAllowedAt(kRefusedPage));
    EXPECT_TRUE(object->IsSiteAllowed());
}

TEST_F(SiteLock, ApprovedPageIsFoundThroughTheServicesOfTheSite) {
    FakeSite site(PageAt(kApprovedPage));
    EXPECT_TRUE(IsAllowedOn(site));
    EXPECT_THAT(site.calls, ElementsAre("services", "browser", "security manager", "url",
                                        "zone of https://terminal.paylodge.example/page with flags 0"));
}

TEST_F(SiteLock, RefusedPageIsLookedUpOnceMore) {
    FakeSite site(PageAt(kRefusedPage));
    EXPECT_FALSE(IsAllowedOn(site));
    ASSERT_EQ(10U, site.calls.size());
    EXPECT_EQ(std::vector(site.calls.begin(), site.calls.begin() + 5),
              std::vector(site.calls.begin() + 5, site.calls.end()));
}

TEST_F(SiteLock, TestOfThePageAloneTellsApprovedFromRefused) {
    FakeSite site(PageAt(kApprovedPage));
    const OnSite on_site(object.Get(), site);
    EXPECT_TRUE(IsPageApproved(*object.Get(), ApprovedSites()));
    EXPECT_TRUE(HasPage(*object.Get()));
    site.page.url = kRefusedPage;
    EXPECT_FALSE(IsPageApproved(*object.Get(), ApprovedSites()));
    EXPECT_TRUE(HasPage(*object.Get()));
}

TEST_F(SiteLock, NextPageOfTheSameBrowserIsJudgedAnew) {
    FakeSite site(PageAt(kRefusedPage));
    EXPECT_FALSE(IsAllowedOn(site));
    site.page.url = kApprovedPage;
    EXPECT_TRUE(IsAllowedOn(site));
    site.page.url = kRefusedPage;
    EXPECT_FALSE(IsAllowedOn(site));
}

struct FailingStep {
    const char* name;
    FakePage page;
    size_t calls;  // how far the lookup comes
};

class SiteLockStep : public SiteLock, public ::testing::WithParamInterface<FailingStep> {};

// No page can be named: not approved, and not locked either.
TEST_P(SiteLockStep, FailingLeavesTheObjectUnlocked) {
    FakeSite site(GetParam().page);
    site.page.url = kRefusedPage;
    EXPECT_TRUE(IsAllowedOn(site));
    EXPECT_EQ(2 * GetParam().calls, site.calls.size());

    const OnSite on_site(object.Get(), site);
    const long before = site.references;
    EXPECT_FALSE(IsPageApproved(*object.Get(), ApprovedSites()));
    EXPECT_FALSE(HasPage(*object.Get()));
    EXPECT_EQ(before, site.references);
}

const FailingStep kFailingSteps[] = {
    {"NoServices", {.services_result = E_NOINTERFACE}, 1},
    {"ServicesDenied", {.services_result = E_ACCESSDENIED}, 1},
    {"NoBrowser", {.browser_result = E_NOINTERFACE}, 2},
    {"NullBrowser", {.has_browser = false}, 2},
    {"NoSecurityManager", {.security_manager_result = E_FAIL}, 3},
    {"NullSecurityManager", {.has_security_manager = false}, 3},
    {"NoUrl", {.url_result = E_FAIL}, 4},
    {"NullUrl", {.has_url = false}, 4},
    {"NoZone", {.zone_result = E_INVALIDARG}, 5},
};
INSTANTIATE_TEST_SUITE_P(Table, SiteLockStep, ValuesIn(kFailingSteps), [](const auto& row) { return row.param.name; });

struct UrlCase {
    const wchar_t* url;
    bool is_allowed;
};

class SiteLockUrl : public SiteLock, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(SiteLockUrl, IsJudgedByItsSchemeAndDomain) { EXPECT_EQ(GetParam().is_allowed, IsAllowedAt(GetParam().url)); }

const UrlCase kUrls[] = {
    {L"https://terminal.paylodge.example", true},
    {L"https://terminal.paylodge.example/", true},
    {L"https://terminal.paylodge.example/a/../b.html?q=https://elsewhere.example#part", true},
    {L"https://terminal.paylodge.example:8443/page", true},
    {L"https://eu.terminal.paylodge.example/", true},
    {L"https://a.b.terminal.paylodge.example/", true},
    {L"http://merchant.ledgerhall.example/", true},
    {L"http://dev.ledgerhall.example/", true},
    // A scheme without an entry for the domain.
    {L"http://terminal.paylodge.example/", false},
    {L"http://accounts.paylodge.example/", false},
    {L"https://qa.ledgerhall.example/", false},
    {L"ftp://terminal.paylodge.example/", false},
    // Look-alikes.
    {L"https://evilterminal.paylodge.example/", false},
    {L"https://terminal.paylodge.example.evil.example/", false},
    {L"https://paylodge.example/", false},
    {L"https://elsewhere.example/terminal.paylodge.example", false},
    {L"https://elsewhere.example/?terminal.paylodge.example", false},
    {L"https://elsewhere.example/#.terminal.paylodge.example", false},
    {L"https://elsewhere.example#.terminal.paylodge.example", false},
    {L"https://elsewhere.example?.terminal.paylodge.example", false},
    {L"https://terminal.paylodge.example@elsewhere.example/", false},
    {L"https://terminal.paylodge.example:secret@elsewhere.example/", false},
    {L"https://elsewhere.example\\.terminal.paylodge.example/", false},
    {L"https://terminal.paylodge.example./", false},
    {L"https://192.0.2.1/", false},
    {L"https://[2001:db8::1]/", false},
    // Pages without a domain, and texts that are no URL.
    {L"about:blank", false},
    {L"javascript:location='https://terminal.paylodge.example/'", false},
    {L"file:///C:/terminal.paylodge.example", false},
    {L"terminal.paylodge.example", false},
    {L"", false},
};
INSTANTIATE_TEST_SUITE_P(Table, SiteLockUrl, ValuesIn(kUrls));

TEST_F(SiteLock, UrlTooLongToCanonicaliseIsRefused) {
    const std::wstring site = L"https://terminal.paylodge.example/";
    EXPECT_TRUE(IsAllowedAt(site + std::wstring(2000, L'a')));
    EXPECT_FALSE(IsAllowedAt(site + std::wstring(2084, L'a')));
    EXPECT_FALSE(IsAllowedAt(site + std::wstring(100000, L'a')));
}

TEST_F(SiteLock, SchemeLongerThanItsBufferIsRefused) {
    const std::wstring scheme(40, L'a');
    EXPECT_FALSE(IsAllowedBy({0, scheme.c_str(), L"pay.example"}, {.url = scheme + L"://pay.example/"}));
}

TEST_F(SiteLock, DomainLongerThanItsBufferCountsAsEmpty) {
    const FakePage page{.url = L"https://" + std::wstring(300, L'a') + L".pay.example/"};
    EXPECT_FALSE(IsAllowedBy({0, L"https", L"pay.example"}, page));
    EXPECT_TRUE(IsAllowedBy({0, L"https", nullptr}, page));
}

// The buffers hold 2084, 32 and 256 characters, of which the last is the null at the end.
TEST_F(SiteLock, UrlThatFillsItsBufferIsJudged) {
    const std::wstring page = L"https://pay.example/";
    const auto is_allowed = [&](size_t length) {
        return IsAllowedBy({0, L"https", L"pay.example"}, {.url = page + std::wstring(length - page.size(), L'a')});
    };
    EXPECT_TRUE(is_allowed(2082));
    EXPECT_TRUE(is_allowed(2083));
    EXPECT_FALSE(is_allowed(2084));
    EXPECT_FALSE(is_allowed(2085));
}

TEST_F(SiteLock, SchemeThatFillsItsBufferIsJudged) {
    const auto is_allowed = [&](size_t length) {
        const std::wstring scheme(length, L'a');
        return IsAllowedBy({0, scheme.c_str(), nullptr}, {.url = scheme + L":page"});
    };
    EXPECT_TRUE(is_allowed(30));
    EXPECT_TRUE(is_allowed(31));
    EXPECT_FALSE(is_allowed(32));
}

TEST_F(SiteLock, DomainThatFillsItsBufferIsJudged) {
    const std::wstring domain = L".pay.example";
    const auto is_allowed = [&](size_t length) {
        const std::wstring subdomain(length - domain.size(), L'a');
        return IsAllowedBy({0, L"https", L"pay.example"}, {.url = L"https://" + subdomain + domain + L"/"});
    };
    EXPECT_TRUE(is_allowed(112)) << "a subdomain of a hundred characters";
    EXPECT_TRUE(is_allowed(254));
    EXPECT_TRUE(is_allowed(255));
    EXPECT_FALSE(is_allowed(256));
}

TEST_F(SiteLock, PageWithoutADomainMatchesTheNullDomain) {
    EXPECT_TRUE(IsAllowedBy({0, L"about", nullptr}, PageAt(L"about:blank")));
    EXPECT_FALSE(IsAllowedBy({0, L"https", nullptr}, PageAt(kApprovedPage)));
}

TEST_F(SiteLock, PatternsOfTheTableReachThePage) {
    const FakePage page = PageAt(L"https://shop.pay.example/");
    EXPECT_TRUE(IsAllowedBy({0, L"https", L"pay.example"}, page));
    EXPECT_TRUE(IsAllowedBy({0, L"https", L"*.pay.example"}, page));
    EXPECT_FALSE(IsAllowedBy({0, L"https", L"=pay.example"}, page));
    EXPECT_TRUE(IsAllowedBy({0, L"https", L"=shop.pay.example"}, page));
    EXPECT_FALSE(IsAllowedBy({0, L"https", L"Pay.example"}, page));
    EXPECT_FALSE(IsAllowedBy({1, L"https", L"pay.example"}, page));
}

TEST_F(SiteLock, ZoneOfTheSecurityManagerReachesTheMarkers) {
    const auto is_allowed = [this](const wchar_t* marker, DWORD zone) {
        return IsAllowedBy({0, L"https", marker}, {.url = kRefusedPage, .zone = zone});
    };
    EXPECT_TRUE(is_allowed(kIntranetOrTrustedZone, 1));
    EXPECT_TRUE(is_allowed(kIntranetOrTrustedZone, 2));
    EXPECT_FALSE(is_allowed(kIntranetOrTrustedZone, 3));
    EXPECT_TRUE(is_allowed(kLocalMachineZone, 0));
    EXPECT_FALSE(is_allowed(kLocalMachineZone, 1));
    EXPECT_TRUE(is_allowed(kTrustedZone, 2));
    EXPECT_FALSE(is_allowed(kTrustedZone, 1));
}

}  // namespace
}  // namespace paylodge::test
