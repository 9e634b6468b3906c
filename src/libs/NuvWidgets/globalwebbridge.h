#pragma once

#include "nuvwebbridge.h"

#include <QString>

// What every page of the client may ask of it, whichever window shows the page.
class GlobalWebBridge : public NuvWebBridge
{
    Q_OBJECT
public:
    explicit GlobalWebBridge(NuvWebView *webView, QObject *parent = nullptr);
    ~GlobalWebBridge() override;

    // The language code pages use (NuvSettings::getWebUseLang).
    Q_INVOKABLE QString getLanguage() const;
    // Keeps the text under the key in the storage the client shares with its pages
    // (StorageManager), where the page reads it back.
    void storageSet(const QString &key, const QString &value);

public slots:
    // Called by the page: a file of the web server to download (its path on the web base). A
    // window whose pages may download says where the file goes; the others ignore it.
    virtual void downloadFiles(const QString &urlPath);
};
