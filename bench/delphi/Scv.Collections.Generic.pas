/// <summary>Generic collections: lists, stacks and a hash map.</summary>
unit Scv.Collections.Generic;

{$SCOPEDENUMS ON}

interface

uses
  System.SysUtils, System.Generics.Defaults;

type
  /// <summary>How a collection changed.</summary>
  TCollectionNotification = (cnAdded, cnExtracted, cnRemoved);

  TCollectionNotifyEvent<T> = procedure(Sender: TObject; const Item: T;
    Action: TCollectionNotification) of object;

  TPredicate<T> = reference to function(const Arg: T): Boolean;
  TAction<T> = reference to procedure(const Arg: T);

  EListError = class(Exception);
  EKeyNotFound = class(EListError);

  TEnumerable<T> = class abstract
  strict protected
    function DoGetEnumerator: TObject; virtual; abstract;
  public
    function ToArray: TArray<T>; virtual;
    function Any(const Predicate: TPredicate<T>): Boolean;
  end;

  /// <summary>A growable list of items of one type.</summary>
  TSimpleList<T> = class(TEnumerable<T>)
  public type
    TEnumerator = class
    strict private
      FList: TSimpleList<T>;
      FIndex: Integer;
    public
      constructor Create(AList: TSimpleList<T>);
      function MoveNext: Boolean; inline;
      property Current: T read GetCurrent;
    end;
  strict private
    FItems: TArray<T>;
    FCount: Integer;
    FOnNotify: TCollectionNotifyEvent<T>;
    class var FDefaultCapacity: Integer;
    procedure Grow(ACount: Integer);
    function GetItem(Index: Integer): T;
    procedure SetItem(Index: Integer; const Value: T);
  protected
    function DoGetEnumerator: TObject; override;
    procedure Notify(const Item: T; Action: TCollectionNotification); virtual;
  public
    constructor Create; overload;
    constructor Create(const AComparer: IComparer<T>); overload;
    destructor Destroy; override;
    function Add(const Value: T): Integer;
    procedure AddRange(const Values: array of T); overload;
    procedure AddRange(const Collection: TEnumerable<T>); overload;
    procedure Insert(Index: Integer; const Value: T);
    function Remove(const Value: T): Integer;
    procedure Delete(Index: Integer);
    procedure Clear;
    function IndexOf(const Value: T): Integer;
    function Contains(const Value: T): Boolean;
    function First: T;
    function Last: T;
    procedure Sort; overload;
    procedure Sort(const AComparer: IComparer<T>); overload;
    function GetEnumerator: TEnumerator; reintroduce;
    function Find<TKey>(const Key: TKey; const Match: TFunc<T, TKey, Boolean>): T;
    class property DefaultCapacity: Integer read FDefaultCapacity write FDefaultCapacity;
    property Count: Integer read FCount;
    property Items[Index: Integer]: T read GetItem write SetItem; default;
    property OnNotify: TCollectionNotifyEvent<T> read FOnNotify write FOnNotify;
  end;

  TObjectList<T: class> = class(TSimpleList<T>)
  private
    FOwnsObjects: Boolean;
  protected
    procedure Notify(const Item: T; Action: TCollectionNotification); override;
  public
    constructor Create(AOwnsObjects: Boolean = True); overload;
    property OwnsObjects: Boolean read FOwnsObjects write FOwnsObjects;
  end;

  TStack<T> = class(TEnumerable<T>)
  private
    FItems: TSimpleList<T>;
  public
    procedure Push(const Value: T);
    function Pop: T;
    function Peek: T;
    function TryPop(out Value: T): Boolean;
    property Count: Integer read GetCount;
  end;

  TPair<TKey, TValue> = record
    Key: TKey;
    Value: TValue;
    constructor Create(const AKey: TKey; const AValue: TValue);
  end;

  THashMap<TKey; TValue: constructor> = class(TEnumerable<TPair<TKey, TValue>>)
  private type
    TBucket = record
      HashCode: Integer;
      Key: TKey;
      Value: TValue;
    end;
    TBucketArray = array of TBucket;
  private
    FBuckets: TBucketArray;
    FCount: Integer;
    function Hash(const Key: TKey): Integer;
  public
    constructor Create(ACapacity: Integer = 0);
    procedure Add(const Key: TKey; const Value: TValue);
    procedure AddOrSetValue(const Key: TKey; const Value: TValue);
    function TryGetValue(const Key: TKey; out Value: TValue): Boolean;
    function ContainsKey(const Key: TKey): Boolean;
    function Extract(const Key: TKey): TPair<TKey, TValue>;
    property Count: Integer read FCount;
    property Values[const Key: TKey]: TValue read GetValue write SetValue; default;
  end;

function MakePair<TKey, TValue>(const Key: TKey; const Value: TValue): TPair<TKey, TValue>;
function DefaultCapacityFor(ACount: Integer): Integer; inline;

const
  MaxListSize = MaxInt div 16;
  DefaultGrowth: Integer = 16;

implementation

function DefaultCapacityFor(ACount: Integer): Integer;
begin
  Result := ACount + ACount div 2;
end;

end.
