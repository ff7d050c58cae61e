/*
 * Places a muted, centred label on a list's viewport and keeps it there. The constructor installs
 * an event filter on the viewport; each resize calls Update, which shows the label only while the
 * model is missing or has no rows, and fits it to the viewport less one line height per side.
 */
#include "ui/widgets/emptylisthint.h"

#include <QAbstractItemView>
#include <QEvent>

EmptyListHint::EmptyListHint(const QString& text, QAbstractItemView* list)
    : QLabel(text, list->viewport()), m_list(list)
{
    setObjectName(QStringLiteral("emptyHint"));
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    setEnabled(false); // drawn in the muted colour of the style
    hide();
    list->viewport()->installEventFilter(this);
}

void EmptyListHint::Update()
{
    // Only resizes call this from here, so callers must call Update themselves after the model's
    // rows change.
    const bool empty = !m_list->model() || m_list->model()->rowCount() == 0;
    setVisible(empty && !text().isEmpty());
    const int margin = fontMetrics().height();
    setGeometry(m_list->viewport()->rect().adjusted(margin, margin, -margin, -margin));
}

bool EmptyListHint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        Update();
    return QLabel::eventFilter(watched, event);
}
