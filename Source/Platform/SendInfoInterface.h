#pragma once

#include "host/RunLoop.h"
#include "host/WebView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// Reports the game to the maker's cross-promotion service at each session start and return from the background:
/// which game and version, where, on which device, since when it is installed, and when earlier reports failed.
/// The report is an encrypted link posted through a hidden web view; a report that fails leaves its time in "dateS",
/// which travels with the next one.
///
/// Files in the documents directory, UTF-8 text:
///
/// | File    | Content |
/// |---------|---------|
/// | "dateI" | the install date, "yyyy-MM-dd_HH:mm:ss": the time of the first report, written once |
/// | "dateS" | one stamp per failed report: its time followed by "#" (launch) or "F#" (resume); emptied by a delivered
/// report; it stops growing past 4,999 characters |
///
/// The report service's address is `$SPEEDHALL_REPORT_URL` (scheme, host and port), else the ad server's
/// (`AdDeployment::adServer`); without either nothing is built or sent. The link key is the ad links' own
/// (`AdLink::LinkKey`).
///
/// Each report is one instance, made by the platform bridge, which keeps itself alive until the report has ended:
/// delivered (the page loaded), or failed (the load failed, 15 s passed, or the network is unreachable), whichever
/// comes first. Building runs on the calling thread, posting and ending on the run loop's.
class sendInfoInterface : public std::enable_shared_from_this<sendInfoInterface>
{
public:
    /// The report service's client version, sent as "ver".
    static constexpr const char* kClientVersion = "1.7.0";
    static constexpr double kRequestTimeoutSeconds = 5.0;
    static constexpr double kReportTimeoutSeconds = 15.0;
    /// "dateS" takes no further stamp once it holds more than this many characters.
    static constexpr size_t kMaxFailedStamps = 4999;

    static std::shared_ptr<sendInfoInterface> Create();
    ~sendInfoInterface();

    /// Builds the report and hands its posting to the run loop without waiting. `reportLanguageIndex` indexes "EN",
    /// "FR", "DE", "IT", "SP", "JP", "KR", "CN", "BR", "RU", "TR", "AR", "TH"; any other index counts as 0. A game code
    /// of two characters or fewer is refused and the previous report's code is used. The product id is not sent.
    void QZXSendGameInfo(int reportLanguageIndex, const char* gameVersion, const std::string& gameCode, bool resume,
                         int productId);
    /// Posts the last link built; on the run loop's thread.
    void sendInfo();
    /// On a thread of its own: an unreachable network ends a pending report as failed.
    void checkReachability();
    /// The report failed: its time goes into "dateS", and it ends.
    void faildToSend();
    void webViewDidFailWithError(const host::WebLoadError& error);
    /// The report was delivered: "dateS" is emptied, and it ends.
    void webViewDidFinishLoad();

    /// The installation's hardware-address text, "XX:XX:XX:XX:XX:XX".
    static std::string macaddress_tracking();
    /// DES-ECB with PKCS#7 padding under the key text's first 8 bytes, as the rating links encrypt.
    static std::optional<std::vector<uint8_t>> EncryptAES_TRACKING(const std::string& key,
                                                                   std::span<const uint8_t> data);
    /// Standard Base64; nothing for empty data.
    static std::optional<std::string> encodeBase64WithData_TRACKING(std::span<const uint8_t> data);

    /// The report language's code; "EN" for an index outside 0-12.
    static std::string_view ReportLanguageCode(int reportLanguageIndex);
    /// "yyyy-MM-dd_HH:mm:ss" of the calendar time, in the device's time zone.
    static std::string FormatTime(int64_t calendarSeconds);
    /// `$SPEEDHALL_REPORT_URL`, else the ad server's address; empty when neither is set.
    static std::string ReportServiceAddress();
    /// The link of the last report built in this process; empty before the first.
    static std::string LastLink();
    /// The platform bridge's report object: the last report made for a launch or a resume; none before the first
    /// launch report.
    static std::shared_ptr<sendInfoInterface>& BridgeReport();
    /// Forgets the process-wide state of the last report (code, link, resume flag and the bridge's object), as a fresh
    /// process has it.
    static void ResetProcessState();

    bool hasEnded() const { return m_ended; }

private:
    sendInfoInterface() = default;

    /// The plain query, before encryption.
    std::string BuildQuery(int reportLanguageIndex, const std::string& gameVersion, const std::string& gameCode,
                           bool resume, const std::string& installDate) const;
    void EndReport(bool delivered);
    static void RecordFailure();

    std::unique_ptr<host::WebView> _siWebView;  ///< the hidden view that carries the request
    host::WebRequest _siRequest;
    host::RunLoop::TimerId _siTimer = 0;  ///< 0 when none runs
    bool m_ended = false;
    /// The instance itself, from the posting until the report has ended.
    std::shared_ptr<sendInfoInterface> m_self;
};
