/*
 * Provides the filter classes that scripts create and turns their objects into records for
 * rendering. A filter keeps its settings in the record of its base class; constructor arguments,
 * apart from the blur's quality, and later assignments go through the same setStandardMember,
 * which converts them, and getStandardMember converts them back. The objects read from `matrix`
 * and `mapPoint` are only copies of the record, so a script has to assign them again for a change
 * to count. collectFilters finally copies the records out of a script's array.
 */
#include "swfplayer/as3/FiltersPackage.h"

#include "swfplayer/as3/ASBitmapData.h"
#include "swfplayer/avm2/ASPackage.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/builtins/geom/GeomObjects.h"
#include "swfplayer/core/function/FunctionCall.h"

#include <bit>

namespace swfplayer
{
namespace
{

float toFloat(const ASValue& value)
{
    // A NaN or an infinity from a script becomes 0 before it can spread through the filter's
    // arithmetic. The test follows the narrowing, since a double such as 1e300 turns infinite only
    // as a float.
    return finiteOrZero(static_cast<float>(value.toNumber()));
}

/// Scripts name channel n by bit n. Anything else stands for red.
int16_t toChannelIndex(const ASValue& value)
{
    const auto bit = static_cast<unsigned>(value.toInt());
    // 4 has only bit 2 set and gives 2, and 8 gives 3. 3 has two bits, 16 lies beyond the last
    // channel and 0 has no bit, so all three give 0; negative numbers become large unsigned ones
    // and fail as well.
    return static_cast<int16_t>(std::has_single_bit(bit) && bit <= 8 ? std::countr_zero(bit) : 0);
}

/// Four rows of four coefficients and an offset. What the array lacks is 0.
void setColorMatrixFromArray(ColorMatrix& colors, const ASArray& array)
{
    int index = 0;
    // Every read starts with a new value, so an element past the end cannot repeat the one before
    // it.
    const auto next = [&] {
        ASValue element;
        array.getAt(index++, element);
        return toFloat(element);
    };
    for (int row = 0; row < ColorMatrix::kChannels; ++row)
    {
        for (int column = 0; column < ColorMatrix::kChannels; ++column)
            colors.at(row, column) = next();
        // The offset follows its row's four coefficients, so row 1 takes elements 5 to 8 and its
        // offset is element 9. Scripts give offsets in a larger unit than the record holds;
        // fillArrayFromColorMatrix multiplies by the same constant.
        colors.offsets[row] = next() / ColorMatrix::kOffsetUnit;
    }
}

void fillArrayFromColorMatrix(const ColorMatrix& colors, ASArray& array)
{
    // The caller passes the same array on every read, so without this the 20 values would pile up
    // behind the old ones.
    array.getElements().clear();
    for (int row = 0; row < ColorMatrix::kChannels; ++row)
    {
        for (int column = 0; column < ColorMatrix::kChannels; ++column)
            array.push(colors.at(row, column));
        array.push(colors.offsets[row] * ColorMatrix::kOffsetUnit);
    }
}

/// Hands a constructor's arguments to the members that they stand for.
void setMembers(const FunctionCall& fn, std::initializer_list<StandardMember> members)
{
    // Stops at the shorter of the two lists: a blur made with one argument sets only blurX and
    // keeps its other size, and surplus arguments are ignored.
    auto* filter = fn.thisAs<ASBitmapFilter>();
    for (int i = 0; filter && i < std::min(fn.nargs, static_cast<int>(members.size())); ++i)
        filter->setStandardMember(members.begin()[i], ASValue(fn.arg(i)));
}

class ASBlurFilter final : public ASBitmapFilter
{
public:
    explicit ASBlurFilter(Player* player) : ASBitmapFilter(player, FilterBlur) {}

    static void initialize(const FunctionCall& fn)
    {
        setMembers(fn, {StandardMember::BlurX, StandardMember::BlurY});
        // Quality is not among the members that this class answers, so it goes straight into the
        // record, as 1 when it is left out.
        if (auto* filter = dynamic_cast<ASBlurFilter*>(fn.thisObject))
            filter->m_record.quality = fn.intArg(2, 1);
    }

    bool getStandardMember(StandardMember id, ASValue& result) override
    {
        const float* size = findSize(id);
        if (size)
            result = *size;
        return size != nullptr;
    }

    bool setStandardMember(StandardMember id, const ASValue& value) override
    {
        float* size = findSize(id);
        if (size)
            *size = toFloat(value);
        return size != nullptr;
    }

private:
    // Reading and writing share this lookup, so they always cover the same members. Null stands
    // for a member that the filter does not have.
    float* findSize(StandardMember id)
    {
        if (id == StandardMember::BlurX)
            return &m_record.blurX;
        return id == StandardMember::BlurY ? &m_record.blurY : nullptr;
    }
};

class ASColorMatrixFilter final : public ASBitmapFilter
{
public:
    explicit ASColorMatrixFilter(Player* player) : ASBitmapFilter(player, FilterColorMatrix) {}

    static void initialize(const FunctionCall& fn)
    {
        // Any other number of arguments leaves the matrix that the record began with.
        if (fn.nargs == 1)
            setMembers(fn, {StandardMember::Matrix});
    }

    bool getStandardMember(StandardMember id, ASValue& result) override
    {
        if (id != StandardMember::Matrix)
            return false;
        // Made on the first read and refilled on each one, so two reads return the same array, and
        // a script's changes to it are overwritten by the next read unless it assigns the array
        // back.
        if (!m_array)
            m_array = createArrayObject(getPlayer());
        fillArrayFromColorMatrix(m_record.colorMatrix, *m_array);
        result = m_array.get();
        return true;
    }

    bool setStandardMember(StandardMember id, const ASValue& value) override
    {
        if (id != StandardMember::Matrix)
            return false;
        // The numbers are copied, so later changes to the script's array do not reach the filter.
        // A value that is not an array changes nothing, yet the member still counts as handled.
        if (const auto* array = value.to<ASArray>())
            setColorMatrixFromArray(m_record.colorMatrix, *array);
        return true;
    }

    void markReferences() override
    {
        ASBitmapFilter::markReferences();
        markAlive(m_array.get());
    }

    void clearRefs(int collectionId) override
    {
        ASBitmapFilter::clearRefs(collectionId);
        clearIfUnreached(m_array, collectionId);
    }

private:
    Ptr<ASArray> m_array;  ///< what every read of `matrix` fills and returns
};

// Holds the map in two forms: the BitmapData for scripts to read back, and its bitmap in the
// record for rendering. Both are set together when `mapBitmap` is assigned.
class ASDisplacementMapFilter final : public ASBitmapFilter
{
public:
    explicit ASDisplacementMapFilter(Player* player) : ASBitmapFilter(player, FilterDisplacementMap) {}

    static void initialize(const FunctionCall& fn)
    {
        using enum StandardMember;
        setMembers(fn, {MapBitmap, MapPoint, ComponentX, ComponentY, ScaleX, ScaleY});
    }

    bool getStandardMember(StandardMember id, ASValue& result) override
    {
        const DisplacementMap& map = m_record.displacement;
        switch (id)
        {
        case StandardMember::ScaleX: result = map.scaleX; break;
        case StandardMember::ScaleY: result = map.scaleY; break;
        case StandardMember::MapScaleX: result = map.mapScaleX; break;
        case StandardMember::MapScaleY: result = map.mapScaleY; break;
        // Undoes toChannelIndex: index 2 reads as 4. A number that was not a channel when assigned
        // therefore reads back as 1.
        case StandardMember::ComponentX: result = 1 << map.componentX; break;
        case StandardMember::ComponentY: result = 1 << map.componentY; break;
        case StandardMember::MapBitmap: result = m_mapBitmap.get(); break;
        case StandardMember::MapPoint: result = getMapPoint(); break;
        default: return false;
        }
        return true;
    }

    bool setStandardMember(StandardMember id, const ASValue& value) override
    {
        DisplacementMap& map = m_record.displacement;
        switch (id)
        {
        case StandardMember::ScaleX: map.scaleX = toFloat(value); break;
        case StandardMember::ScaleY: map.scaleY = toFloat(value); break;
        case StandardMember::MapScaleX: map.mapScaleX = toFloat(value); break;
        case StandardMember::MapScaleY: map.mapScaleY = toFloat(value); break;
        case StandardMember::ComponentX: map.componentX = toChannelIndex(value); break;
        case StandardMember::ComponentY: map.componentY = toChannelIndex(value); break;
        case StandardMember::MapPoint: map.mapPoint = value.to<ASPoint>() ? value.to<ASPoint>()->point : Point{}; break;
        case StandardMember::MapBitmap:
            m_mapBitmap = value.to<ASBitmapData>();
            // The bitmap is looked up at the assignment, so one that the data gains later is used
            // only after another assignment.
            map.map = m_mapBitmap ? m_mapBitmap->getBitmap() : nullptr;
            break;
        default: return false;
        }
        return true;
    }

    void markReferences() override
    {
        ASBitmapFilter::markReferences();
        // The map and the cached point may be reachable through this filter alone, so both have to
        // be marked for the next read to find them.
        markAlive(m_mapBitmap.get());
        markAlive(m_mapPoint.get());
    }

    void clearRefs(int collectionId) override
    {
        ASBitmapFilter::clearRefs(collectionId);
        clearIfUnreached(m_mapBitmap, collectionId);
        clearIfUnreached(m_mapPoint, collectionId);
    }

private:
    ASObject* getMapPoint()
    {
        if (!m_mapPoint)
            m_mapPoint = createPointObject(getPlayer(), {});
        // Refilled on each read from the record, which is the form that counts.
        m_mapPoint->point = m_record.displacement.mapPoint;
        return m_mapPoint.get();
    }

    Ptr<ASBitmapData> m_mapBitmap;
    Ptr<ASPoint> m_mapPoint;  ///< what every read of `mapPoint` fills and returns
};

// A Filter must be constructible from a player and have a static `initialize`, which becomes the
// script constructor.
template <class Filter>
constexpr NativeClass describeFilter(const char* name)
{
    return {.name = name,
            .base = "flash.filters.BitmapFilter",
            .creator = createNative<Filter>,
            .constructor = Filter::initialize};
}

// BitmapFilter comes first because the other three name it as their base.
constexpr NativeClass kClasses[] = {
    {.name = "BitmapFilter"},
    describeFilter<ASBlurFilter>("BlurFilter"),
    describeFilter<ASColorMatrixFilter>("ColorMatrixFilter"),
    describeFilter<ASDisplacementMapFilter>("DisplacementMapFilter"),
};

// Channel n has the value 1 << n, the form that toChannelIndex takes apart: ALPHA is 8 and gives
// index 3.
constexpr NativeConstant kChannels[] = {{"ALPHA", 8.0}, {"BLUE", 4.0}, {"GREEN", 2.0}, {"RED", 1.0}};

}  // namespace

constinit const NativeClass kBitmapDataChannelClass = {.name = "BitmapDataChannel", .constants = kChannels};

// Keeps the array's order and skips elements that are not filters. The records are copied, so a
// filter changed afterwards shows its new settings only in a newly collected list.
FilterList collectFilters(const ASArray& filters)
{
    FilterList records;
    for (const ASValue& element : filters.getElements())
        if (const auto* filter = element.to<ASBitmapFilter>())
            records.push_back(filter->getRecord());
    return records;
}

void registerFilters(ASPackage& package)
{
    package.defineClasses(kClasses);
}

}  // namespace swfplayer
