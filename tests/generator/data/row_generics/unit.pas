unit Rows;
interface
type
  TBox<T: class> = class(TBase<T>)
  public
    function Find<U: TBase, constructor>(const A: U): U;
    procedure Put(const Item: T);
  end;
  TPair<TKey; TValue: record> = record
    Key: TKey;
    Value: TValue;
  end;
function Largest<T>(const A, B: T): T;
implementation
end.
