/*
 * Answers lookups by language index with fixed texts built into the program as compile-time
 * tables. Most functions hand their index to one bounds-checking helper, which picks the entry or
 * falls back to the first; the text with just two forms is chosen directly. There is no mutable
 * state and no set-up, so calls may come in any order. The returned views point at string literals
 * and stay valid for the whole run.
 */
#include "Online/Ads/Platform/AdTexts.h"

#include <array>

namespace
{

// The number of entries a table needs, in index order. A longer list does not compile, but a
// shorter one does and leaves empty texts at its end, so count the entries when adding a language.
constexpr size_t kAlertLanguages = 11;
using AlertTable = std::array<std::string_view, kAlertLanguages>;

constexpr AlertTable kImageCodes = {"en", "fr", "de", "it", "sp", "jp", "kr", "cn", "br", "ru", "tr"};

constexpr AlertTable kNoFreeCash = {
    "No free cash available at the moment. Please try again later",
    "Pas de billets gratuits pour le moment. Merci de réessayer plus tard.",
    "Momentan sind keine Gratis-Scheine verfügbar. Versuche es bitte später erneut.",
    "Le banconote gratuite non sono disponibili in questo momento. Riprova più tardi.",
    "No hay billetes gratis disponibles en estos momentos. Vuelve a intentarlo más tarde.",
    "無料キャッシュは現在ありません。後ほどもう一度お試しください。",
    "현재 이용 가능한 무료 캐시가 없습니다. 나중에 다시 시도하세요.",
    "目前没有可用的免费现金。请稍后再试。",
    "Não há cédulas grátis disponíveis no momento. Tente de novo mais tarde.",
    "В настоящий момент у вас нет доступных банкнот. Пожалуйста, попробуйте позже.",
    "Şu anda ücretsiz para yok. Lütfen sonra tekrar dene.",
};

constexpr AlertTable kNoInternetVideo = {
    "No internet connection available. Please make sure your device is connected to the internet.",
    "Aucune connexion Internet disponible. Veuillez vous assurer que votre appareil est connecté à Internet",
    "Keine Internetverbindung verfügbar. Versichere dich bitte, dass dein Gerät mit dem Internet verbunden ist.",
    "Connessione internet non disponibile. Assicurati che il tuo dispositivo sia connesso a internet.",
    "No hay ninguna conexión a internet disponible. Por favor, asegúrate de que tu dispositivo esté conectado a "
    "internet.",
    "インターネット接続を利用できません\nデバイスがインターネットに接続されているかご確認ください",
    "인터넷에 연결되어 있지 않습니다. 장치가 인터넷에 연결되어 있는지 확인하세요.",
    "无网络连接。请确认您的设备已经连入网络。",
    "Não há conexão disponível. Certifique-se de que seu aparelho está conectado à internet.",
    "Невозможно соединиться с сервером. Сеть не найдена. Пожалуйста, попробуйте позже.",
    "İnternet bağlantısı yok. Lütfen cihazının internete bağlı olduğundan emin ol.",
};

// Entries 0, 1, 2, 4, 5 and 10 come from the video table, so an edit there changes this text too.
// The video table must stay declared above this one.
constexpr AlertTable kNoInternetBrowser = {
    kNoInternetVideo[0],
    kNoInternetVideo[1],
    kNoInternetVideo[2],
    "Nessuna connessione disponibile. Assicurati che il dispositivo sia connesso a internet.",
    kNoInternetVideo[4],
    kNoInternetVideo[5],
    "인터넷에 연결할 수 없습니다. 장치가 인터넷에 연결되어 있는지 확인하세요.",
    "无可用网络连接。请确保您的设备已连入网络。",
    "Conexão indisponível. Certifique-se de que seu aparelho esteja conectado à internet.",
    "Нет соединения с Интернетом. Пожалуйста, удостоверьтесь, что ваше устройство подключено к Интернету.",
    kNoInternetVideo[10],
};

constexpr AlertTable kClose = {"Close", "Fermer", "Schließen", "Chiudi",  "Cerrar", "閉じる",
                               "닫기",  "关闭",   "Fechar",    "Закрыть", "Kapat"};

/// An index past an alert table reads the first entry, so that index 11 never reads past the table.
std::string_view Pick(const AlertTable& table, int languageIndex)
{
    // The sign is tested before the cast, which would turn a negative value into a huge unsigned
    // one. Index 10 gives the Turkish entry, while 11 and -1 both give entry 0.
    return languageIndex >= 0 && static_cast<size_t>(languageIndex) < table.size()
               ? table[static_cast<size_t>(languageIndex)]
               : table[0];
}

}  // namespace

namespace AdTexts
{

std::string_view ImageLanguageCode(int languageIndex)
{
    return Pick(kImageCodes, languageIndex);
}

std::string_view NoFreeCash(int languageIndex)
{
    return Pick(kNoFreeCash, languageIndex);
}

std::string_view NoInternetVideo(int languageIndex)
{
    return Pick(kNoInternetVideo, languageIndex);
}

std::string_view NoInternetBrowser(int languageIndex)
{
    return Pick(kNoInternetBrowser, languageIndex);
}

std::string_view Ok(int languageIndex)
{
    // Index 4 is Spanish; any other value, in or out of range, gives "OK", so no bounds check is
    // needed.
    return languageIndex == 4 ? "Acep." : "OK";
}

std::string_view Close(int languageIndex)
{
    return Pick(kClose, languageIndex);
}

}  // namespace AdTexts
