/*
 * Tests the box that ties a school's setting to a class type, the model built from the same two
 * values, and the proxy that sorts rows by name. The box and the model are built by hand, without
 * an engine or a signed-in user. The sort test sets the interface language first, because the
 * order of names is checked as English.
 */
#include "support/nuvtest.h"

#include "Model/WithServiceTypeModel/namesortmodel.h"
#include "NuvUtils/nuvsettings.h"
#include "NuvContactsEngine/schoolsettinginfo.h"
#include "Model/WithServiceTypeModel/withschoolsettingservicemodel.h"

#include <QAbstractItemModelTester>
#include <QJsonObject>
#include <QStandardItemModel>

class TestSchoolSettingModels : public QObject
{
    Q_OBJECT

private slots:
    void boxWithoutSetting()
    {
        // Without a setting there is no school to ask, so the id has to be 0 while the class type
        // is still kept.
        const SchoolSettingClassTypeBox box({}, EnClassTypePublicClass);
        QCOMPARE(box.schoolId(), quint64(0));
        QCOMPARE(box.classType(), EnClassTypePublicClass);
    }

    void copyingSharesMovingTakes()
    {
        auto setting = QSharedPointer<Org::SchoolSettingInfo>::create(4242, QJsonObject());
        SchoolSettingClassTypeBox box(setting, EnClassTypeKeTang);
        QCOMPARE(box.schoolId(), quint64(4242));

        SchoolSettingClassTypeBox copy = box;
        QCOMPARE(copy.schoolSetting().data(), setting.data());
        SchoolSettingClassTypeBox moved = std::move(box);
        QCOMPARE(moved.schoolSetting().data(), setting.data());
        // The moved-from box is read on purpose. Its pointer was handed over, so schoolId() must
        // cope with a null setting and answer 0.
        QVERIFY(box.schoolSetting().isNull());
        QCOMPARE(box.schoolId(), quint64(0));
        QCOMPARE(moved.classType(), EnClassTypeKeTang);
    }

    void classTypeQuestions_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("keTang");
        QTest::addColumn<bool>("publicClass");
        // Plain numbers instead of enumerators, so the test also holds the enumeration to these
        // values.
        QTest::newRow("class lesson") << 1 << true << false;
        QTest::newRow("public class") << 2 << false << true;
        QTest::newRow("other") << 3 << false << false;
    }

    void classTypeQuestions()
    {
        QFETCH(int, type);
        QFETCH(bool, keTang);
        QFETCH(bool, publicClass);
        WithSchoolSettingServiceModel model({}, static_cast<EnClassType>(type));
        QCOMPARE(model.isKeTang(), keTang);
        QCOMPARE(model.isPublicClass(), publicClass);
        QCOMPARE(model.schoolId(), quint64(0));
    }

    void nameSortKeepsEqualNamesInOrder()
    {
        NuvSettings::instance(QString())->setUiLang(QStringLiteral("en"));
        QStandardItemModel source;
        // "beta" stands in source rows 0 and 2, and "Alpha" and "alpha" differ only in case.
        for (const char *name : {"beta", "Alpha", "beta", "alpha", "Émile", "", "zeta"}) {
            auto *item = new QStandardItem(QString::fromUtf8(name));
            // rowCount() is read before the append, so each item remembers its own source row.
            item->setData(source.rowCount(), Qt::UserRole);
            source.appendRow(item);
        }
        NameSortModel proxy;
        // Attached before the source model is set, so the tester also watches the reset and the
        // sorting.
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&source);
        proxy.sort(0);
        QCOMPARE(proxy.rowCount(), source.rowCount());

        QStringList names;
        QList<int> betaRows;
        for (int row = 0; row < proxy.rowCount(); ++row) {
            const QModelIndex index = proxy.index(row, 0);
            names.append(index.data().toString());
            if (index.data().toString() == QLatin1String("beta"))
                betaRows.append(index.data(Qt::UserRole).toInt());
        }
        QCOMPARE(names.first(), QString());
        QCOMPARE(names.last(), QStringLiteral("zeta"));
        // By character code É would come after "zeta". In language order it sorts as an e, between
        // "beta" and "zeta".
        QVERIFY(names.indexOf("Émile") > names.lastIndexOf("beta"));
        // Equal names keep their source order, row 0 before row 2.
        QCOMPARE(betaRows, (QList<int>{0, 2}));

        // Rows added later sort in too.
        source.appendRow(new QStandardItem(QStringLiteral("aaron")));
        // Row 0 still holds the empty name, so "aaron" belongs at row 1. It gets there without
        // another call to sort().
        QCOMPARE(proxy.index(1, 0).data().toString(), QStringLiteral("aaron"));
    }
};

NUV_TEST_MAIN(TestSchoolSettingModels)
#include "tst_schoolsettingmodels.moc"
