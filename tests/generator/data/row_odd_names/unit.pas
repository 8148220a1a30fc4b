unit Rows;
interface
type
  TDictionary<TKey, TValue> = class
  public
    procedure &Begin;
    property &In: Integer read FIn;
  end;
implementation
end.
