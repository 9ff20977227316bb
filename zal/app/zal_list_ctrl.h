#pragma once

#include <QImage>
#include <QTreeView>
#include <array>

namespace zal {

class MainListModel;
class SystemIconTable;

// Images the rows draw: item icons, access-state icons, the owner icon. Owned by the application.
struct ListImages
{
    const SystemIconTable* icons = nullptr;
    const std::array<QImage, 3>* accessStateIcons = nullptr;
    const QImage* ownerIcon = nullptr;
};

// The themed, owner-drawn report list: fixed 25-pixel rows, missing items light yellow, the
// access and owner icons before their texts, a hot row under the mouse, and for the browse list
// "This folder is empty." when it has no rows.
class CZALListCtrl : public QTreeView
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 25;

    explicit CZALListCtrl(QWidget* parent = nullptr);

    void SetImages(const ListImages& images) { m_images = images; }
    const ListImages& Images() const { return m_images; }
    MainListModel* ListModel() const;
    int HotRow() const { return m_hotRow; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetHotRow(int row);

    ListImages m_images;
    int m_hotRow = -1;
};

} // namespace zal
