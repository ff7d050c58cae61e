#pragma once

#include "ui/dispatch/featurerequests.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class AppContext;
class QWidget;

struct FeatureResult
{
    bool available = false; // a handler was registered
    bool done = false;      // the handler carried the command out (false: refused or cancelled)
    // An editor window the handler opened and showed; the main window hides
    // while it is visible and comes back when it hides.
    QWidget* editor = nullptr;
};

// The one place where commands meet the editors and operations that carry
// them out: a library that brings an editor registers it here and every
// command that needs it starts working. One instance per AppContext:
// `FeatureDispatch::Of(context)`.
class FeatureDispatch
{
public:
    // `parent` is the window that asked; dialogs sit over it.
    using Handler = std::function<FeatureResult(AppContext&, const FeatureRequest&, QWidget* parent)>;
    // A file to open: the chosen path, or empty when cancelled.
    using OpenFileChooser =
        std::function<QString(QWidget* parent, const QString& caption, const QString& startPath,
                              const QString& filter, const QString& defaultSuffix)>;
    // The test names that handed-in exams refer to, in list order.
    using GradedExamNames = std::function<QStringList(AppContext&)>;

    FeatureDispatch();

    static FeatureDispatch& Of(AppContext& context);

    void Register(Feature feature, Handler handler);
    // A handler that takes its own request type.
    template <typename Request>
    void Handle(std::function<FeatureResult(AppContext&, const Request&, QWidget* parent)> handler)
    {
        Register(Request::kFeature, [handler = std::move(handler)](
                                        AppContext& context, const FeatureRequest& request, QWidget* parent) {
            return handler(context, std::get<Request>(request), parent);
        });
    }
    void Unregister(Feature feature);
    bool IsAvailable(Feature feature) const;

    // Runs the request's feature. Without a handler the user is told plainly
    // that the feature is not in this version (close steps are skipped
    // silently).
    FeatureResult Run(AppContext& context, const FeatureRequest& request, QWidget* parent = nullptr);

    void SetOpenFileChooser(OpenFileChooser chooser) { m_chooseFile = std::move(chooser); }
    QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& startPath,
                           const QString& filter, const QString& defaultSuffix) const;

    void SetGradedExamNames(GradedExamNames names) { m_gradedExamNames = std::move(names); }
    QStringList GradedExamTestNames(AppContext& context) const;

    // The maker's site for the chosen server; the server exchange replaces
    // it when it knows better (a server's "TEMPHOST").
    void SetSiteAddress(std::function<QString(AppContext&)> site) { m_siteAddress = std::move(site); }
    QString SiteAddress(AppContext& context) const;

private:
    std::array<Handler, size_t(Feature::Count)> m_handlers;
    OpenFileChooser m_chooseFile;
    GradedExamNames m_gradedExamNames;
    std::function<QString(AppContext&)> m_siteAddress;
};

// What the user reads for a feature: "The test editor", "Posting a test", ...
QString FeatureTitle(Feature feature);
// "<title> is not available yet in this version of Markwright."
QString FeatureNotAvailableMessage(Feature feature);
