// Builder of fluid documents (JSON) from the in-memory equation classes: the writing side of
// the document reader, used by the fluid-file tools and the tests.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "equations_record.hpp"

namespace TAVRIN {

class DocumentBuilder {
public:
    DocumentBuilder();

    void setText(const char* name, const std::string& value);
    void setNumber(const char* name, double value);
    void setInteger(const char* name, int value);
    void setBoolean(const char* name, bool value);
    void setFluid(const BaseFluid& fluid);  // also sets "has_fluid"

    // The record's metadata, limits and fluid (every member of the first two blocks).
    void setRecordFields(const Equations& record);

    // An equation under `key` with its type member.
    void setEquation(const std::string& key, const Polynomial& e);
    void setEquation(const std::string& key, const Chebyshev& e);
    void setEquation(const std::string& key, const MartinHouEquation& e);
    void setType(const std::string& key, int type);

    // Removes a member of "equations" (for documents that lack it).
    void remove(const std::string& name);

    std::string text() const;
    rapidjson::Document& document() { return doc_; }

private:
    rapidjson::Value& equations();
    rapidjson::Value string(const std::string& s);
    rapidjson::Value fluidValue(const BaseFluid& fluid);
    rapidjson::Value matrixValue(const Eigen::MatrixXd& m);
    void sharedMembers(rapidjson::Value& object, const PropertyEquation& e);
    template <class T>
    void transformMembers(rapidjson::Value& object, const LogFunc<T>& f);
    void put(rapidjson::Value& object, const std::string& name, rapidjson::Value value);

    rapidjson::Document doc_;
};

}  // namespace TAVRIN
