#pragma once
// The constant record bound to each catalogue product. Only ProductID is read by the app; the
// rest is descriptive.
#include <cstdint>
#include <string_view>

namespace ecto {

class ProductValue {
public:
    constexpr ProductValue(std::string_view productID, std::string_view productName, std::string_view productDetails,
                           int32_t productType)
        : _productID(productID), _productName(productName), _productDetails(productDetails), _productType(productType) {
    }

    constexpr std::string_view ProductID() const { return _productID; }
    constexpr std::string_view ProductName() const { return _productName; }
    constexpr std::string_view ProductDetails() const { return _productDetails; }
    constexpr int32_t ProductType() const { return _productType; }  // 1: a skin

private:
    std::string_view _productID;
    std::string_view _productName;
    std::string_view _productDetails;
    int32_t _productType;
};

}  // namespace ecto
